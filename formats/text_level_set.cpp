#include "formats/text_level_set.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/resources.h"

namespace {
// A reason names at most this many level numbers; the rest it counts.
constexpr std::size_t NUMBERS_PER_REASON = 10;
// The widest line of the skipped-levels message in columns (a Chinese character takes two, a digit
// or letter one): narrower than a message window's text runs before it wraps (about 500 pixels).
constexpr std::size_t MESSAGE_COLUMNS = 48;

bool StartsAsUtf16(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) return true;
  // Without a byte-order mark: two ASCII characters, each with a zero byte, in either order (a level
  // record's step limit starts with one ASCII byte and three zeros at most).
  if (bytes.size() < 4) return false;
  const auto ascii = [](std::uint8_t b) { return b >= 0x20 && b < 0x7F; };
  return (ascii(bytes[0]) && bytes[1] == 0 && ascii(bytes[2]) && bytes[3] == 0) ||
         (bytes[0] == 0 && ascii(bytes[1]) && bytes[2] == 0 && ascii(bytes[3]));
}

// Columns a line takes: two for each character beyond ASCII.
std::size_t Columns(std::string_view s) {
  std::size_t columns = 0;
  for (unsigned char c : s)
    if (c < 0x80) columns += 1;
    else if (c >= 0xC0) columns += 2;
  return columns;
}

// Joins pieces that must stay whole, breaking the line between two of them when it would grow wider
// than MESSAGE_COLUMNS.
std::string JoinInLines(const std::vector<std::string>& pieces) {
  std::string text, line;
  for (const std::string& piece : pieces) {
    if (!line.empty() && Columns(line) + Columns(piece) > MESSAGE_COLUMNS) {
      text += line + "\n";
      line.clear();
    }
    line += piece;
  }
  return text + line;
}

// One reason with the numbers of its levels: "太宽，超过13列：第2、5关".
std::string ReasonLines(Misfit reason, const std::vector<int>& numbers) {
  std::vector<std::string> pieces;
  std::string first = std::string(MisfitChinese(reason)) + "：第";
  const std::size_t named = std::min(numbers.size(), NUMBERS_PER_REASON);
  for (std::size_t i = 0; i < named; ++i) {
    std::string item = (i == 0 ? first : std::string()) + std::to_string(numbers[i]);
    item += i + 1 < named ? "、" : "关";
    if (i + 1 == named && numbers.size() > named) item += AfxFormat("等%d关", static_cast<int>(numbers.size()));
    pieces.push_back(item);
  }
  return JoinInLines(pieces);
}

std::string SkippedReasons(const std::vector<SkippedLevel>& skipped) {
  std::string text;
  for (int reason = static_cast<int>(Misfit::TooWide); reason <= static_cast<int>(Misfit::UnknownCode); ++reason) {
    std::vector<int> numbers;
    for (const SkippedLevel& level : skipped)
      if (static_cast<int>(level.misfit) == reason) numbers.push_back(level.number);
    if (numbers.empty()) continue;
    if (!text.empty()) text += "\n";
    text += ReasonLines(static_cast<Misfit>(reason), numbers);
  }
  return text;
}
}  // namespace

NotText WhyNotText(std::span<const std::uint8_t> bytes) {
  if (StartsAsUtf16(bytes)) return {NotText::Utf16};
  const auto control = std::find_if(bytes.begin(), bytes.end(), [](std::uint8_t b) {
    return b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f';
  });
  if (control == bytes.end()) return {};
  return {*control == 0 ? NotText::ZeroByte : NotText::ControlCharacter,
          static_cast<std::size_t>(control - bytes.begin()) + 1, *control};
}

TextLevelSetDecoding DecodeTextLevelSet(std::span<const std::uint8_t> bytes) {
  TextLevelSetDecoding decoding;
  decoding.notText = WhyNotText(bytes);
  switch (const NotText why = decoding.notText; why.kind) {
    case NotText::Text: break;
    case NotText::Utf16:
      decoding.error = "这是UTF-16编码的文本，文本关卡集要用UTF-8编码";
      return decoding;
    case NotText::ZeroByte:
      decoding.error = AfxFormat("第%zu个字节是零，文本中没有这样的字节", why.at);
      return decoding;
    case NotText::ControlCharacter:
      decoding.error = AfxFormat("第%zu个字节是控制字符0x%02X，文本中没有这样的字节", why.at, why.byte);
      return decoding;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  TextLevelSet set;
  // Room for every level at once: growing by copies would hold the records twice for a moment.
  set.levels.reserve(CountLevelBlocks(text));
  ReadLevelText(text, [&](TextLevel&& level) {
    ++set.total;
    if (level.misfit == Misfit::None) {
      set.levels.push_back({level.stepLimit, level.layout});
      set.solutions.push_back(level.solution);
    } else {
      set.skipped.push_back({level.number, level.misfit});
    }
  });
  if (set.total == 0) {
    decoding.error = "其中没有关卡";
    return decoding;
  }
  decoding.set = std::move(set);
  return decoding;
}

bool NamedAsText(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".txt" || extension == ".sok" || extension == ".xsb";
}

std::string TextCollectionTooLarge() {
  return AfxFormat("文件大于%zu MiB，文本关卡集不能这么大", MAX_TEXT_COLLECTION_BYTES / (1024 * 1024));
}

std::string SkippedLevelsMessage(const std::string& path, int total, int played, const std::vector<SkippedLevel>& skipped) {
  std::vector<std::string> head;
  if (played == 0) {
    head = {AfxFormat("中的%d关", total), "都不能在这里玩："};
  } else {
    head = {AfxFormat("中有%d关，", total), AfxFormat("这里可以玩其中的%d关，", played),
            AfxFormat("跳过了%d关：", static_cast<int>(skipped.size()))};
  }
  // The path on a line of its own: however long, it leaves the lines after it whole.
  return path + "\n" + JoinInLines(head) + "\n" + SkippedReasons(skipped);
}
