/*
 * Sorts the program's arguments into an action, and builds the short usage text from the source of
 * the manual page. The page is read line by line: each line is split into request and rest, its
 * fonts and escapes are resolved to plain text, and the text is added to the name, the synopsis or
 * the options according to the section it stands in. Only after the last line is the usage put
 * together, because the option column needs the width of the longest tag.
 */
#include "platform/linux/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <sstream>
#include <utility>

namespace parvex {

ProgramArguments ReadProgramArguments(std::vector<std::string> arguments) {
  ProgramArguments result;
  // No arguments leave the defaults: Run with no file.
  if (arguments.empty())
    return result;
  const std::string& first = arguments.front();
  // The "--" itself is dropped and the rest are file words even when they begin with a dash: "--
  // -x y" gives "-x" and "y".
  if (first == "--") {
    result.file.assign(arguments.begin() + 1, arguments.end());
  } else if (first == "--help" || first == "-h") {
    result.action = ProgramArguments::Action::Help;
  } else if (first == "--version" || first == "-v") {
    // Must come after the known options, which begin with a dash too. A lone "-" is also refused.
    result.action = ProgramArguments::Action::Version;
  } else if (first.starts_with('-')) {
    result.action = ProgramArguments::Action::Refuse;
    result.refusal = "parvex: unknown option " + first +
                     "\nA file whose name starts with - is named as ./" + first +
                     " or after --: parvex -- " + first + "\nparvex --help shows the usage.\n";
  } else {
    // `first` refers into `arguments`, so the move is left to the branch that no longer reads it.
    result.file = std::move(arguments);
  }
  return result;
}

namespace {

constexpr std::size_t kWidth = 79;

// The text of a line of the page with its escapes resolved; italic text, which the page uses
// for what the person fills in, in capitals as usages write it.
std::string PlainText(std::string_view text, bool italic) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      const char escape = text[++i];
      if (escape == 'f' && i + 1 < text.size()) {
        italic = text[++i] == 'I';
        continue;
      }
      if (escape == '(' && text.substr(i + 1, 2) == "12") {
        plain += "\u00bd";
        // Skips the two digits; the loop's own step then leaves the parenthesis behind.
        i += 2;
        continue;
      }
      if (escape == '&')
        continue;
      c = escape == 'e' ? '\\' : escape;
    }
    // The cast to unsigned char is required: toupper is undefined for negative values, which bytes
    // above 127 can have as plain char.
    plain += italic ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
  }
  return plain;
}

// The arguments of a request line, quotes grouping words.
std::vector<std::string> RequestArguments(std::string_view text) {
  // The text "a b" c, with its quotes, gives the two words a b and c. A pair of quotes with
  // nothing between gives an empty word, and a quote that is not closed runs to the end of the
  // line.
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ')
      ++i;
    if (i == text.size())
      break;
    std::string word;
    if (text[i] == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i)
        word += text[i];
      // Steps over the closing quote. After an unclosed one this goes one past the size, which the
      // loop conditions still take as the end.
      ++i;
    } else {
      for (; i < text.size() && text[i] != ' '; ++i)
        word += text[i];
    }
    words.push_back(std::move(word));
  }
  return words;
}

// The text of a font request (.B, .I, .BR, .RI, ...); nothing when the line is another request.
bool FontText(std::string_view request, std::string_view rest, std::string& text) {
  const auto italicFont = [](char font) { return font == 'I'; };
  const std::vector<std::string> words = RequestArguments(rest);
  // A single-letter request sets all its words in one font, with blanks between them.
  if (request == "B" || request == "I" || request == "R") {
    for (std::size_t i = 0; i < words.size(); ++i)
      text += (i > 0 ? " " : "") + PlainText(words[i], request == "I");
    return true;
  }
  // A two-letter request alternates its fonts word by word and joins the words without blanks, so
  // ".RI [ file ]" gives "[FILE]". A lowercase request such as "br" does not match.
  if (request.size() == 2 && request.find_first_not_of("BIR") == std::string_view::npos) {
    for (std::size_t i = 0; i < words.size(); ++i)
      text += PlainText(words[i], italicFont(request[i % 2]));
    return true;
  }
  return false;
}

void Append(std::string& text, const std::string& words) {
  // Skipping empty text keeps a blank line from leaving a double blank in the result.
  if (words.empty())
    return;
  if (!text.empty())
    text += ' ';
  text += words;
}

// Fills lines of at most kWidth columns; those after the first start with `indent` blanks.
std::string Wrapped(const std::string& first, const std::string& words, std::size_t indent) {
  std::string out = first;
  std::size_t column = first.size();
  std::istringstream in(words);
  std::string word;
  bool lineHasWord = false;
  while (in >> word) {
    // At column 75 a word of 3 still fits, as 75 + 1 + 3 is 79, while a word of 4 moves to the
    // next line. A break needs a word already on the line, so one longer than the width stands
    // alone instead of leaving an empty line before it.
    if (lineHasWord && column + 1 + word.size() > kWidth) {
      out += '\n' + std::string(indent, ' ');
      column = indent;
      lineHasWord = false;
    }
    if (lineHasWord) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    lineHasWord = true;
  }
  return out + '\n';
}

}  // namespace

std::string UsageFromManualPage(std::string_view page) {
  std::string section;
  std::string name;
  // Starts with one empty line, so that synopsis.back() is valid before any .br is met.
  std::vector<std::string> synopsis{""};
  std::vector<std::pair<std::string, std::string>> options;
  bool tagNext = false;
  std::size_t start = 0;
  while (start < page.size()) {
    std::size_t end = page.find('\n', start);
    if (end == std::string_view::npos)
      end = page.size();
    const std::string_view line = page.substr(start, end - start);
    start = end + 1;

    std::string text;
    if (line.starts_with('.')) {
      const std::size_t space = line.find(' ');
      const std::string_view request =
          line.substr(1, space == std::string_view::npos ? line.size() - 1 : space - 1);
      const std::string_view rest =
          space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
      if (request == "SH") {
        section = PlainText(rest, false);
        // A .TP still waiting for its tag must not reach into the next section.
        tagNext = false;
        continue;
      }
      if (request == "br" && section == "SYNOPSIS") {
        synopsis.emplace_back();
        continue;
      }
      if (request == "TP") {
        tagNext = true;
        continue;
      }
      // A request that is not about fonts is skipped without clearing tagNext, so it may stand
      // between .TP and the tag.
      if (!FontText(request, rest, text))
        continue;
    } else {
      text = PlainText(line, false);
    }

    if (section == "NAME") {
      Append(name, text);
    } else if (section == "SYNOPSIS") {
      Append(synopsis.back(), text);
    } else if (section == "OPTIONS") {
      // The first text after .TP is the tag, and what follows is joined into its description. Text
      // before the first tag is dropped.
      if (tagNext) {
        options.emplace_back(text, "");
        tagNext = false;
      } else if (!options.empty()) {
        Append(options.back().second, text);
      }
    }
  }

  std::string usage;
  // Later synopsis lines start with seven blanks, the width of "Usage: ".
  for (std::size_t i = 0; i < synopsis.size(); ++i)
    usage += (i == 0 ? "Usage: " : "       ") + synopsis[i] + '\n';
  // A NAME of "parvex \- split files" has become "parvex - split files" by now, and gives "Split
  // files." Without the dash the whole name serves as the summary.
  const std::size_t dash = name.find(" - ");
  std::string summary = dash == std::string::npos ? name : name.substr(dash + 3);
  if (!summary.empty()) {
    summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
    usage += Wrapped("", summary + '.', 0);
  }
  if (!options.empty()) {
    std::size_t tagWidth = 0;
    for (const auto& [tag, text] : options)
      tagWidth = std::max(tagWidth, tag.size());
    usage += "\nOptions:\n";
    for (const auto& [tag, text] : options) {
      // Pads each tag to the longest plus two blanks. With "--version" as the longest, "-h" gets
      // nine blanks and both descriptions start after 13 columns, which is also the indent of
      // their wrapped lines.
      const std::string first = "  " + tag + std::string(tagWidth - tag.size() + 2, ' ');
      usage += Wrapped(first, text, first.size());
    }
  }
  return usage;
}

}  // namespace parvex
