// plot: a well-formed standalone SVG of the motion, its curves, legend and axes, and what makes a
// plot fail.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/joints.h"
#include "cli/commands.h"
#include "store/settings_file.h"
#include "store/settings_record.h"
#include "tests/cli/cli_test_support.h"

namespace tarvik::cli {
namespace {

// An XML element as the checker reads it.
struct Element {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::string text;  // the character data directly inside, entities resolved
  // The tree owns its elements from the root down, so the plain pointers Find() hands out hold
  // only while the root is alive.
  std::vector<std::unique_ptr<Element>> children;

  // Every element below of that name, in document order.
  void Find(std::string_view wanted, std::vector<const Element*>& found) const {
    // A match is added before its own children are searched, which gives document order. The
    // element Find() is called on is not tested itself, and what `found` already holds is kept.
    for (const auto& child : children) {
      if (child->name == wanted) {
        found.push_back(child.get());
      }
      child->Find(wanted, found);
    }
  }
};

// A small well-formedness check of what the plot writes: one root element, every tag closed in
// order, attributes quoted and not repeated, only the five predefined entities and numeric ones,
// no '<' or bare '&' in text. Comments, CDATA and doctypes are not written, so they fail too.
class XmlReader {
 public:
  // Only a view is kept, so the text must outlive the reader. The elements hold their own strings
  // and may outlive both.
  explicit XmlReader(std::string_view text) : text_(text) {}

  // One reader reads one document: at_ only moves forward and is not set back, so a second call
  // would go on from where the first ended.
  std::unique_ptr<Element> Document() {
    if (text_.starts_with("<?xml")) {
      const std::size_t end = text_.find("?>");
      // This has to come before the sum below: npos + 2 wraps round to 1, and reading would go on
      // inside the declaration.
      Expect(end != std::string_view::npos, "unclosed declaration");
      at_ = end + 2;
    }
    SkipSpace();
    std::unique_ptr<Element> root = ReadElement();
    SkipSpace();
    Expect(at_ == text_.size(), "text after the root element");
    return root;
  }

 private:
  // Throws instead of returning a result, so the code after a call may rely on the condition, such
  // as at_ being inside the text before it is used as an index.
  static void Expect(bool ok, const std::string& what) {
    if (!ok) {
      throw std::runtime_error(what);
    }
  }
  static bool NameChar(char c) {
    // The character classes of <cctype> are defined only for unsigned char values and EOF, and a
    // plain char above 0x7F may be negative.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == ':' || c == '_';
  }
  void SkipSpace() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])) != 0) {
      ++at_;
    }
  }
  std::string ReadName() {
    const std::size_t start = at_;
    while (at_ < text_.size() && NameChar(text_[at_])) {
      ++at_;
    }
    Expect(at_ > start, "a name is missing at " + std::to_string(start));
    return std::string(text_.substr(start, at_ - start));
  }
  // Character data up to `stop`, its entities resolved.
  std::string ReadText(char stop) {
    // Ends in front of `stop`, or at the end of the text if it is not found. The caller tells the
    // two apart and steps over the stop itself.
    std::string text;
    while (at_ < text_.size() && text_[at_] != stop) {
      const char c = text_[at_];
      // Can fail only inside an attribute value: in character data '<' is the stop and ends the
      // loop first.
      Expect(c != '<', "'<' in text or a value at " + std::to_string(at_));
      if (c != '&') {
        text += c;
        ++at_;
        continue;
      }
      const std::size_t end = text_.find(';', at_);
      Expect(end != std::string_view::npos, "unterminated entity");
      // The name between '&' and ';': for "&lt;" at 10, end is 13, two characters are taken from
      // 11, and reading goes on at 14.
      const std::string_view entity = text_.substr(at_ + 1, end - at_ - 1);
      static const std::map<std::string_view, char> kNamed = {
          {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
      const auto named = kNamed.find(entity);
      Expect(named != kNamed.end() || (entity.size() > 1 && entity[0] == '#'),
             "unknown entity &" + std::string(entity) + ";");
      // A numeric entity is accepted but not decoded. It leaves a '?', so a text that holds one
      // cannot be compared by its real character.
      text += named != kNamed.end() ? named->second : '?';
      at_ = end + 1;
    }
    return text;
  }
  // Starts on the element's '<' and leaves at_ just behind its end, so that the parent can go on
  // reading from there.
  std::unique_ptr<Element> ReadElement() {
    Expect(at_ < text_.size() && text_[at_] == '<', "an element was expected");
    ++at_;
    auto element = std::make_unique<Element>();
    element->name = ReadName();
    for (;;) {
      SkipSpace();
      Expect(at_ < text_.size(), "unclosed tag <" + element->name);
      // Looked for ahead of '>', as an element closed this way has neither text nor children and
      // no end tag to wait for.
      if (text_.substr(at_, 2) == "/>") {
        at_ += 2;
        return element;
      }
      if (text_[at_] == '>') {
        ++at_;
        break;
      }
      const std::string attribute = ReadName();
      SkipSpace();
      // The length test comes first because both this character and the next are read.
      Expect(at_ + 1 < text_.size() && text_[at_] == '=' && text_[at_ + 1] == '"',
             "attribute " + attribute + " is not name=\"value\"");
      at_ += 2;
      const std::string value = ReadText('"');
      Expect(at_ < text_.size(), "unclosed value of " + attribute);
      ++at_;
      // emplace() does not replace an existing key but reports false, which is how a repeated
      // attribute is noticed.
      Expect(element->attributes.emplace(attribute, value).second,
             "attribute " + attribute + " given twice");
    }
    for (;;) {
      // The pieces between children are joined: "<a>x<b/>y</a>" gives a the text "xy".
      element->text += ReadText('<');
      Expect(at_ < text_.size(), "element <" + element->name + "> is not closed");
      if (text_.substr(at_, 2) == "</") {
        at_ += 2;
        Expect(ReadName() == element->name, "</...> does not close <" + element->name + ">");
        SkipSpace();
        Expect(at_ < text_.size() && text_[at_] == '>', "unclosed end tag");
        ++at_;
        return element;
      }
      // At a '<' that opens no end tag, so a child has to start here. In "a < b" the space behind
      // '<' is no name, and the reading fails there.
      element->children.push_back(ReadElement());
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

std::vector<std::string> Texts(const Element& root) {
  std::vector<const Element*> texts;
  root.Find("text", texts);
  std::vector<std::string> result;
  result.reserve(texts.size());
  for (const Element* text : texts) {
    result.push_back(text->text);
  }
  return result;
}

bool Holds(const std::vector<std::string>& texts, const std::string& wanted) {
  return std::find(texts.begin(), texts.end(), wanted) != texts.end();
}

TEST(PlotSvg, CheckerRefusesWhatIsNotWellFormed) {
  // In order: crossed end tags, a repeated attribute, a bare '<', an entity that is not
  // predefined, two roots, an unquoted value and a missing end tag.
  for (const char* bad : {"<svg><g></svg></g>", R"(<svg a="1" a="2"/>)", "<svg>a < b</svg>",
                          "<svg>&nbsp;</svg>", "<svg/><svg/>", "<svg a=1/>", "<svg>"}) {
    XmlReader reader(bad);
    EXPECT_THROW(reader.Document(), std::runtime_error) << bad;
  }
}

// An 11-pose walk with times, a line that cannot be read, and joint names that need escaping.
TEST(PlotSvg, DrawsOnePathPerJointNamedInTheLegendOverTheTimeInSeconds) {
  const TempFolder folder;
  // Joints 2, 3 and 5 keep their default names, and the legend is checked for two of those as
  // well.
  TSettingsRecord settings = DefaultSettings();
  SetJointName(settings.JointName[0], "hip <R>");
  SetJointName(settings.JointName[5], "A&B");
  // Windows-1251 "ног" and the one byte the code page leaves undefined.
  SetJointName(settings.JointName[3], "\xed\xee\xe3\x98");
  StoreSettings(folder.Path(), settings);
  std::string walk;
  for (int i = 0; i < 10; ++i) {
    // Only joint 2 moves, from 1500 in steps of 40 to 1860 on the tenth line.
    walk += "1600, " + std::to_string(1500 + 40 * i) + ", 1600, 1600, 1600, 1600, 500,\r\n";
  }
  walk += "not a pose\r\n";  // takes the default 500 ms: 5.5 s in all
  WriteBytes(folder / "walk.txt", walk);

  const CliRun run = RunCliIn(
      folder.Path(),
      {"plot", folder / "walk.txt", "-o", folder / "walk.svg", "--width", "640", "--full-range"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(run.out, "");
  const std::string svg = ReadBytes(folder / "walk.svg");
  // Declared outside the assertion, since the macro runs its statement in a block of its own and
  // the tree is needed afterwards.
  std::unique_ptr<Element> root;
  ASSERT_NO_THROW(root = XmlReader(svg).Document()) << svg;
  EXPECT_EQ(root->name, "svg");
  EXPECT_EQ(root->attributes["xmlns"], "http://www.w3.org/2000/svg");
  EXPECT_EQ(root->attributes["width"], "640");
  EXPECT_EQ(root->attributes["height"], "400");

  std::vector<const Element*> paths;
  root->Find("path", paths);
  ASSERT_EQ(paths.size(), static_cast<std::size_t>(kJointCount));
  for (const Element* path : paths) {
    EXPECT_TRUE(path->attributes.at("d").starts_with("M")) << path->attributes.at("d");
  }
  const std::vector<std::string> texts = Texts(*root);
  EXPECT_TRUE(svg.starts_with(R"(<?xml version="1.0" encoding="UTF-8"?>)"));
  for (const char* name : {"hip <R>", "SERVO 2", "SERVO 5", "A&B", "ног\uFFFD"}) {
    EXPECT_TRUE(Holds(texts, name)) << name;
  }
  EXPECT_TRUE(Holds(texts, "0"));
  EXPECT_TRUE(Holds(texts, "5.5 s"));
  EXPECT_TRUE(Holds(texts, "400"));
  EXPECT_TRUE(Holds(texts, "2800"));
  std::vector<const Element*> circles;
  root->Find("circle", circles);
  ASSERT_EQ(circles.size(), static_cast<std::size_t>(10 * kJointCount));
  // Each dot names its line (from 1, the unreadable eleventh has none) and its joint, and the
  // second joint's dots climb 40 positions a line.
  std::map<std::string, std::vector<int>> rowsOfJoint;
  for (std::size_t i = 0; i < circles.size(); ++i) {
    const auto& attributes = circles[i]->attributes;
    EXPECT_EQ(attributes.at("data-line"), std::to_string(i % 10 + 1));
    EXPECT_EQ(attributes.at("data-joint"), std::to_string(i / 10 + 1));
    rowsOfJoint[attributes.at("data-joint")].push_back(std::stoi(attributes.at("cy")));
  }
  // SVG rows count downwards, so a climbing position is a falling cy. Sorted from the back allows
  // equal neighbours, and the next check demands a real climb from first to last.
  EXPECT_TRUE(std::is_sorted(rowsOfJoint["2"].rbegin(), rowsOfJoint["2"].rend()));
  EXPECT_GT(rowsOfJoint["2"].front(), rowsOfJoint["2"].back());
  EXPECT_NE(svg.find("stroke-dasharray"), std::string::npos) << "the unreadable line's mark";

  // Without --full-range the axis runs over the walk's 1500..1860 and a tenth beyond.
  const CliRun fitted = RunCliIn(folder.Path(), {"plot", folder / "walk.txt"});
  ASSERT_EQ(fitted.status, kExitOk) << fitted.err;
  std::unique_ptr<Element> fittedRoot;
  ASSERT_NO_THROW(fittedRoot = XmlReader(fitted.out).Document());
  const std::vector<std::string> fittedTexts = Texts(*fittedRoot);
  // The walk spans 360 positions, so a tenth is 36: 1464 to 1896, which lies just inside the
  // labels 1460 and 1900.
  EXPECT_TRUE(Holds(fittedTexts, "1460"));
  EXPECT_TRUE(Holds(fittedTexts, "1900"));
  EXPECT_FALSE(Holds(fittedTexts, "2800"));
}

TEST(PlotSvg, AnEmptyModelIsAnEmptyPlotAndBadOptionsAreRefused) {
  const TempFolder folder;
  WriteBytes(folder / "empty.txt", "");
  const CliRun empty = RunCliIn(folder.Path(), {"plot", folder / "empty.txt"});
  ASSERT_EQ(empty.status, kExitOk) << empty.err;
  std::unique_ptr<Element> root;
  ASSERT_NO_THROW(root = XmlReader(empty.out).Document()) << empty.out;
  EXPECT_TRUE(Holds(Texts(*root), "No poses"));

  // The same empty model was plotted without error above, so in the cases that name it the refusal
  // comes from the option. The last one names the model as its own output.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"plot", folder / "empty.txt", "--width", "100"},
        std::vector<std::string>{"plot", folder / "empty.txt", "--height", "x"},
        std::vector<std::string>{"plot", folder / "missing.txt"}, std::vector<std::string>{"plot"},
        std::vector<std::string>{"plot", folder / "empty.txt", "-o", folder / "empty.txt"}}) {
    const CliRun run = RunCliIn(folder.Path(), args);
    EXPECT_EQ(run.status, kExitBadInput) << args.back();
    EXPECT_EQ(run.out, "");
  }
  // Had the last case been written, the model would now hold an SVG.
  EXPECT_EQ(ReadBytes(folder / "empty.txt"), "");
}

}  // namespace
}  // namespace tarvik::cli
