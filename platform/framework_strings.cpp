// The framework's own texts, used when the program's string table does not give them.
#include "platform/framework_strings.h"

#include "platform/types.h"

namespace {
const StringDef kFrameworkStrings[] = {
    {AFX_IDS_IDLEMESSAGE, "就绪"},
    {AFX_IDS_UNTITLED, "无标题"},
    {AFX_IDP_FAILED_TO_CREATE_DOC, "建立空文档失败。"},
    {AFX_IDP_PARSE_INT, "请键入一个整数。"},
    {AFX_IDP_PARSE_INT_RANGE, "“请填入一个在%1和%2之间的整数。”"},
    {AFX_IDP_FILE_NOT_FOUND, "没有找到 %1。"},
    {AFX_IDP_FILE_BAD_PATH, "%1 包含无效的路径。"},
    {AFX_IDP_FILE_ACCESS_DENIED, "无法访问 %1：没有权限。"},
    {AFX_IDP_FILE_SHARING, "%1 正被使用，无法访问。"},
    {AFX_IDP_FILE_DISK_FULL, "磁盘已满，无法写完 %1。"},
    {AFX_IDP_FILE_END_OF_FILE, "读取 %1 时意外到达文件末尾。"},
    {AFX_IDP_FILE_GENERIC, "访问 %1 时发生意外错误。"},
};
}  // namespace

std::span<const StringDef> FrameworkStrings() { return kFrameworkStrings; }
