// Whole numbers in the settings store, under the application's own scope.
#include <charconv>

#include "platform/app.h"
#include "platform/window_system.h"

int CWinApp::GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) {
  const std::string text = AfxGetWindowSystem().ReadSetting(section, entry);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one number within int: "12" gives 12, while "12x" stops before the x
  // and "99999999999" is out of range, so both give the default, as an empty text does.
  return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value : defaultValue;
}

void CWinApp::WriteProfileInt(const std::string& section, const std::string& entry, int value) {
  AfxGetWindowSystem().WriteSetting(section, entry, std::to_string(value));
  AfxGetWindowSystem().FlushSettings();
}
