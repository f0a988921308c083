/*
 * Turns an errno value into a short Chinese reason followed by the C library's own message in
 * brackets, which still tells apart codes that share one reason or fall to the default.
 */
#include "ErrorReason.h"

#include <cerrno>
#include <cstring>

namespace kio {
namespace {

const char* ChineseReason(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return "没有权限";
    case ENOSPC:
#ifdef EDQUOT // not on Windows
    // A used-up quota reads as a full disk.
    case EDQUOT:
#endif
        return "磁盘空间不足";
    case EROFS:
        return "文件系统是只读的";
    case EFBIG:
        return "文件太大";
    case ENOENT:
    case ENOTDIR:
        return "文件夹不存在";
    case EIO:
        return "输入输出错误";
    case EISDIR:
        return "这是一个文件夹";
    case ENAMETOOLONG:
        return "文件名太长";
    default:
        return "系统错误";
    }
}

} // namespace

std::string ErrorReason(int error) {
    return std::string(ChineseReason(error)) + "（" + std::strerror(error) + "）";
}

} // namespace kio
