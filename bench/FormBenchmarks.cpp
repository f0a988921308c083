// The main form on the demo data, offscreen: opening it to its first paint, the handlers a user
// triggers most (a change of material, 计算) and the colour list's painting. The form runs
// modally through the window layer's test driver, and each benchmark's loop runs inside it.

#include "KioResources.h"
#include "Resource.h"
#include "WindowDriver.h"
#include "kioDlg.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

CWinApp theBenchApp("kio");

// A copy of the demo folder as the current folder, so that nothing the form creates lands in
// the build tree.
class DemoFolder {
public:
    DemoFolder() {
        std::string pattern = (fs::temp_directory_path() / "kio-bench-form-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_path = pattern;
        fs::copy(KIO_DEMO_DIR, m_path);
        m_previous = fs::current_path();
        fs::current_path(m_path);
    }
    DemoFolder(const DemoFolder&) = delete;
    DemoFolder& operator=(const DemoFolder&) = delete;
    ~DemoFolder() {
        fs::current_path(m_previous);
        fs::remove_all(m_path);
    }

private:
    fs::path m_path;
    fs::path m_previous;
};

// The form, noting when its first paint came.
class PaintTimedForm : public CKioDlg {
public:
    std::optional<Clock::time_point> m_firstPaint;

protected:
    void OnPaint() {
        if (!m_firstPaint)
            m_firstPaint = Clock::now();
        CKioDlg::OnPaint();
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaintTimedForm, CKioDlg)
    ON_WM_PAINT()
END_MESSAGE_MAP()

// Runs the body with the form open and shown on the demo folder.
template <typename Body> void WithForm(Body body) {
    const DemoFolder folder;
    CKioDlg form;
    kio::testing::RunModal(form, [&] { body(form); });
}

// The notification the control sends when the user acts on it, straight to the form.
void Notify(CDialog& form, int id, UINT code) {
    form.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)),
                     reinterpret_cast<LPARAM>(form.GetDlgItem(id)->GetSafeHwnd()));
}

// From DoModal until the first paint pass is over: templates, start-up file, table, twenty
// rows, showing and painting. Closing the form is not timed.
void OpenFormToFirstPaint(benchmark::State& state) {
    constexpr int kPaintRounds = 1000; // of the event loop, before the form counts as never painted
    const DemoFolder folder;
    for (auto _ : state) {
        std::optional<PaintTimedForm> form;
        std::optional<Clock::duration> elapsed;
        const Clock::time_point start = Clock::now();
        form.emplace();
        kio::testing::RunModal(*form, [&] {
            for (int round = 0; round < kPaintRounds && !form->m_firstPaint; ++round)
                kio::testing::ProcessEvents();
            kio::testing::ProcessEvents(); // the paints the first one left for later
            if (form->m_firstPaint)
                elapsed = Clock::now() - start;
        });
        if (!elapsed) {
            state.SkipWithError("the form was not painted");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(*elapsed).count());
    }
}
BENCHMARK(OpenFormToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

// A change of material, as the combo box reports it, and back on the next iteration: read
// screen, load the table file, write screen, twenty list rows, and the repaint of what changed.
void SourceChange(benchmark::State& state) {
    WithForm([&state](CKioDlg& form) {
        auto* material = dynamic_cast<CComboBox*>(form.GetDlgItem(IDC_MATERIAL));
        int index = 0;
        for (auto _ : state) {
            index = 1 - index;
            material->SetCurSel(index);
            Notify(form, IDC_MATERIAL, CBN_SELCHANGE);
            kio::testing::ProcessEvents();
        }
    });
}
BENCHMARK(SourceChange)->Unit(benchmark::kMicrosecond);

// 计算 with a length, corners and holes typed in: read screen, the calculation, write screen.
void Compute(benchmark::State& state) {
    WithForm([&state](CKioDlg& form) {
        kio::testing::TypeText(IDC_LENGTH, "250");
        kio::testing::TypeText(IDC_CORNERS, "6");
        kio::testing::TypeText(IDC_HOLES, "1");
        for (auto _ : state)
            Notify(form, IDC_COMPUTE, BN_CLICKED);
    });
}
BENCHMARK(Compute)->Unit(benchmark::kMicrosecond);

// The colour list repainted whole: every visible row drawn by the control, cell by cell.
void PaintListRows(benchmark::State& state) {
    WithForm([&state](CKioDlg& form) {
        CWnd* list = form.GetDlgItem(IDC_SPEED_LIST);
        for (auto _ : state) {
            list->Invalidate();
            list->UpdateWindow();
        }
    });
}
BENCHMARK(PaintListRows)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Before the toolkit starts: the benchmarks need no display.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    AfxSetResourceTable(&KioResources());
    kio::testing::StartApplication();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
