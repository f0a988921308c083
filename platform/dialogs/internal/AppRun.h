#pragma once
// What the screenshot run tells the application's start and asks of it.

// The picture could not be written: AfxWinMain returns 1.
void MarkScreenshotFailed();

// The toolkit's own texts back to English, for messages on stderr.
void RemoveToolkitTranslations();
