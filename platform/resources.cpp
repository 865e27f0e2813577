/*
 * Finds the program's menus, strings, dialogs and pictures by id, and formats or splits their
 * texts. Each lookup goes through g_resources, which points at an empty set until AfxSetResources
 * replaces it, so an early lookup finds no program resource instead of failing. Only the pointer
 * is kept, so a registered set must outlive its use.
 */
#include "platform/resources.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>

#include "platform/framework_strings.h"

namespace {
const ResourceSet kEmpty{};
const ResourceSet* g_resources = &kEmpty;

// Scans in table order, so the first of two entries with the same id wins. The result points into
// the table itself.
template <class T>
const T* FindById(std::span<const T> items, UINT id) {
  for (const T& item : items)
    if (item.id == id) return &item;
  return nullptr;
}
}  // namespace

void AfxSetResources(const ResourceSet* resources) { g_resources = resources ? resources : &kEmpty; }
const ResourceSet& AfxGetResources() { return *g_resources; }

const MenuDef* AfxFindMenu(UINT id) { return FindById(g_resources->menus, id); }
const ToolBarDef* AfxFindToolBar(UINT id) { return FindById(g_resources->toolbars, id); }
const AcceleratorTableDef* AfxFindAccelerators(UINT id) { return FindById(g_resources->accelerators, id); }
const DialogDef* AfxFindDialog(UINT id) { return FindById(g_resources->dialogs, id); }
const PictureDef* AfxFindPicture(UINT id) { return FindById(g_resources->pictures, id); }

std::string AfxLoadString(UINT id) {
  const StringDef* s = FindById(g_resources->strings, id);
  // The program's strings are searched first, so an entry there replaces the framework's string of
  // the same id.
  if (!s) s = FindById(FrameworkStrings(), id);
  return s ? s->text : std::string();
}

std::string AfxFormatStrings(std::string_view format, std::span<const std::string> args) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // Only one digit is read: "%12" is argument 1 followed by "2". A "%" before anything but 1 to
    // 9 is copied as it stands.
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] >= '1' && format[i + 1] <= '9') {
      const std::size_t arg = static_cast<std::size_t>(format[i + 1] - '1');
      // A marker without an argument vanishes from the output, and inserted text is not scanned
      // again for markers.
      if (arg < args.size()) out += args[arg];
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

std::string AfxFormatString1(UINT id, const std::string& arg1) {
  const std::string args[] = {arg1};
  return AfxFormatStrings(AfxLoadString(id), args);
}

std::string AfxFormatString2(UINT id, const std::string& arg1, const std::string& arg2) {
  const std::string args[] = {arg1, arg2};
  return AfxFormatStrings(AfxLoadString(id), args);
}

std::string AfxFormat(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) return {};
  // vsnprintf returns the length the full text would have had, so a longer result is cut to the
  // 511 bytes that fit before the terminator.
  return std::string(buffer, static_cast<std::size_t>(n) < sizeof buffer ? static_cast<std::size_t>(n) : sizeof buffer - 1);
}

std::string AfxCommandPrompt(UINT id) {
  const std::string s = AfxLoadString(id);
  // Without a line break find gives npos, and the whole string is the prompt.
  return s.substr(0, s.find('\n'));
}

std::string AfxCommandTooltip(UINT id) {
  const std::string s = AfxLoadString(id);
  const auto nl = s.find('\n');
  return nl == std::string::npos ? std::string() : s.substr(nl + 1);
}

std::string MenuLabel(std::string_view text) {
  std::string out;
  text = text.substr(0, text.find('\t'));
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      // "&&" stands for one literal ampersand; a single "&" is dropped and the letter after it
      // kept, so "&Save" gives "Save".
      if (i + 1 < text.size() && text[i + 1] == '&') out += '&';
      ++i;
      if (i < text.size() && text[i] != '&') out += text[i];
    } else {
      out += text[i];
    }
  }
  return out;
}

char MenuMnemonic(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      // Skips the second half of "&&", so that "A&&B &c" yields 'C' and not 'B'.
      ++i;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}
