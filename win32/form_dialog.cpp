/*
 * Shows a DialogForm as a modal Windows dialog without a resource script: the layout is computed
 * from the form's description, written into a dialog template in memory and run from there. Build
 * turns each field into one or two controls, and RunFormDialog hands the template to Windows with
 * a Running, whose address DialogProcedure keeps in the window. Fill copies the form's values into
 * the controls once; after that each user change goes back through Read and SetValue, and Refresh
 * shows what the form makes of it. OK reads the value fields once more before the dialog closes.
 */
#include "win32/form_dialog.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "panel/layout.h"
#include "win32/text_1251.h"

namespace tarvik::win32 {
namespace {

// In dialog units, as a resource script places controls.
constexpr int kMargin = 7;
constexpr int kColumnWidth = 157;
constexpr int kColumnGap = 8;
constexpr int kRowHeight = 16;
constexpr int kFieldWidth = 68;  // a number's or a choice's box, right in its column
constexpr int kFieldHeight = 12;
constexpr int kGroupIndent = 6;  // a group's rows inside its frame
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 6;
constexpr WORD kNoId = 0xFFFF;  // a caption nothing refers to

// The predefined window classes, by the atoms a dialog template names them with.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;
constexpr WORD kComboBoxClass = 0x0085;

// A DLGTEMPLATE and its items, written word by word as DialogBoxIndirectParam reads them.
class Template {
 public:
  // Must be called once, before any Item, and `items` must equal the number of Item calls that
  // follow, as Windows walks the words by that count. The font's size and face are written
  // regardless of `style`, so `style` has to include DS_SETFONT or they would be read as the first
  // item.
  void Header(DWORD style, int width, int height, std::wstring_view title, WORD items) {
    Dword(style);
    Dword(0);
    Word(items);
    Box({0, 0, width, height});
    Word(0);  // no menu
    Word(0);  // the dialog class
    Text(title);
    Word(8);  // the font's size, DS_SETFONT
    Text(L"Tahoma");
  }

  void Item(DWORD style, DWORD extendedStyle, Rect rect, WORD id, WORD windowClass,
            std::wstring_view text) {
    // Each item starts on a DWORD.
    if (words_.size() % 2 != 0) {
      // With a three-letter title the header takes 11 words, the title 4 and the font 1 + 7, 23 in
      // all; this zero moves the first item to word 24, a DWORD boundary.
      Word(0);
    }
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(extendedStyle);
    Box(rect);
    Word(id);
    // Says that the class follows as an atom instead of a name; it is unrelated to kNoId, which
    // has the same value.
    Word(0xFFFF);
    Word(windowClass);
    Text(text);
    Word(0);  // no creation data
  }

  // Points into the vector, so it holds only while this object lives and nothing more is written
  // to it.
  [[nodiscard]] const DLGTEMPLATE* Get() const {
    return reinterpret_cast<const DLGTEMPLATE*>(words_.data());
  }

 private:
  void Word(WORD word) { words_.push_back(word); }
  void Dword(DWORD word) {
    Word(LOWORD(word));
    Word(HIWORD(word));
  }
  void Box(Rect rect) {
    for (const int value : {rect.left, rect.top, rect.width, rect.height}) {
      Word(static_cast<WORD>(static_cast<std::int16_t>(value)));
    }
  }
  void Text(std::wstring_view text) {
    for (const wchar_t c : text) {
      Word(static_cast<WORD>(c));
    }
    Word(0);
  }

  // DWORD-aligned, as the template must be.
  std::vector<WORD> words_;
};

// "Speed" with the unit "ms" becomes "Speed (ms)"; without a unit the caption stays as it is.
std::wstring WithUnit(const DialogForm& form, std::size_t field) {
  std::string text = form.Text(field);
  const std::string_view unit = form.Field(field).unit;
  if (!unit.empty()) {
    text += " (";
    text += unit;
    text += ')';
  }
  return Widen(text);
}

// The template of `form`'s dialog: each field where PlaceFields puts it.
Template Build(const DialogForm& form) {
  const DialogDescription& description = form.Description();
  const std::vector<FieldPlace> places = PlaceFields(description);
  const DialogExtent extent = ExtentOf(description);
  // Each column brings a gap with it and the last one is taken off again: one column gives 7 + 165
  // - 8 + 7 = 171 units, two give 336.
  const int width = kMargin + extent.columns * (kColumnWidth + kColumnGap) - kColumnGap + kMargin;
  const int buttonsTop = kMargin + extent.rows * kRowHeight + kMargin;
  const int height = buttonsTop + kButtonHeight + kMargin + 1;

  // Each group's last row, for its frame.
  std::vector<int> groupEnd(form.Count(), 0);
  // A group has no end mark: it runs to the next group or to the last field. `group` equal to
  // Count() means that no group has begun yet, so fields before the first one extend no frame.
  for (std::size_t field = 0, group = form.Count(); field < form.Count(); ++field) {
    if (form.Field(field).kind == FieldKind::kGroup) {
      group = field;
    }
    if (group < form.Count()) {
      groupEnd[group] = places[field].row;
    }
  }

  struct Control {
    DWORD style;
    Rect rect;
    WORD id;
    WORD windowClass;
    std::wstring text;
  };
  // Collected before anything is written, because the header needs their number. Their order here
  // is also the dialog's tab order.
  std::vector<Control> controls;
  bool inGroup = false;
  for (std::size_t field = 0; field < form.Count(); ++field) {
    const DialogField& row = form.Field(field);
    inGroup = inGroup || row.kind == FieldKind::kGroup;
    const int indent = inGroup && row.kind != FieldKind::kGroup ? kGroupIndent : 0;
    const int left = kMargin + places[field].column * (kColumnWidth + kColumnGap) + indent;
    const int across = kColumnWidth - 2 * indent;
    const int top = kMargin + places[field].row * kRowHeight;
    const auto id = static_cast<WORD>(row.id);
    // In the first column a row inside a group starts at 13 and is 145 wide: its caption spans 13
    // to 85 and its box 90 to 158, inside the frame's 7 to 164.
    const Rect caption{left, top + 2, across - kFieldWidth - 5, 8};
    const Rect box{left + across - kFieldWidth, top, kFieldWidth, kFieldHeight};
    switch (row.kind) {
      case FieldKind::kGroup:
        // A group at row 2 whose last field is at row 4 gets a frame (4 - 2 + 1) * 16 = 48 units
        // high.
        controls.push_back(
            {BS_GROUPBOX,
             {left, top, across, (groupEnd[field] - places[field].row + 1) * kRowHeight},
             kNoId,
             kButtonClass,
             Widen(form.Text(field))});
        break;
      case FieldKind::kNumber:
        controls.push_back({SS_LEFT, caption, kNoId, kStaticClass, WithUnit(form, field)});
        // ES_NUMBER lets only digits be typed, which would shut out the minus sign, so a field
        // whose least value is negative goes without it.
        controls.push_back({static_cast<DWORD>(ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP |
                                               (row.min >= 0 ? ES_NUMBER : 0)),
                            box, id, kEditClass, L""});
        break;
      case FieldKind::kChoice:
        controls.push_back({SS_LEFT, caption, kNoId, kStaticClass, WithUnit(form, field)});
        // A combo box's height includes its dropped list, hence 12 + 8 * 16 = 140 units here and
        // not the height of the closed box.
        controls.push_back({CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                            {box.left, box.top, box.width, kFieldHeight + 8 * kRowHeight},
                            id,
                            kComboBoxClass,
                            L""});
        break;
      case FieldKind::kCheck:
        controls.push_back({BS_AUTOCHECKBOX | WS_TABSTOP,
                            {left, top + 1, across, 10},
                            id,
                            kButtonClass,
                            Widen(form.Text(field))});
        break;
      case FieldKind::kNote:
        // Created empty but with its own id, through which Refresh puts the text in.
        controls.push_back({SS_LEFT, {left, top + 2, across, 8}, id, kStaticClass, L""});
        break;
    }
  }
  const int cancelLeft = width - kMargin - kButtonWidth;
  controls.push_back(
      {BS_DEFPUSHBUTTON | WS_TABSTOP,
       {cancelLeft - kButtonGap - kButtonWidth, buttonsTop, kButtonWidth, kButtonHeight},
       IDOK,
       kButtonClass,
       L"OK"});
  controls.push_back({BS_PUSHBUTTON | WS_TABSTOP,
                      {cancelLeft, buttonsTop, kButtonWidth, kButtonHeight},
                      IDCANCEL,
                      kButtonClass,
                      L"Cancel"});

  Template dialog;
  dialog.Header(DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, width,
                height, Widen(description.title), static_cast<WORD>(controls.size()));
  for (const Control& control : controls) {
    // An edit box sunken, as a resource script's EDITTEXT is drawn.
    const DWORD extendedStyle = control.windowClass == kEditClass ? WS_EX_CLIENTEDGE : 0;
    dialog.Item(control.style, extendedStyle, control.rect, control.id, control.windowClass,
                control.text);
  }
  return dialog;
}

// An empty field reads as the least it may hold and an overlong one as beyond the most; the
// form pulls either into range.
int ReadNumber(HWND dialog, const DialogField& row) {
  const bool signedField = row.min < 0;
  BOOL read = FALSE;
  const UINT value = GetDlgItemInt(dialog, row.id, &read, signedField ? TRUE : FALSE);
  if (read == FALSE) {
    // Reading fails both for no text and for digits that overflow, such as 99999999999; the text's
    // length tells the two apart.
    return GetWindowTextLengthW(GetDlgItem(dialog, row.id)) == 0 ? row.min : INT_MAX;
  }
  if (signedField) {
    // GetDlgItemInt returns a negative number as its unsigned bit pattern, and the cast brings it
    // back: 4294967291 becomes -5.
    return static_cast<int>(value);
  }
  return value > static_cast<UINT>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

// Lives on RunFormDialog's stack; the window holds only its address, which stays good because the
// call is modal.
struct Running {
  DialogForm& form;
  bool filling = false;  // while the fields are filled in, their notifications are not the user's
  bool accepted = false;
};

// Brings the controls in line with the form after a change. It leaves edits, check boxes and
// choices with the content the user gave them, so a half-typed number is not overwritten by the
// value the form made of it.
void Refresh(HWND dialog, const DialogForm& form) {
  for (std::size_t field = 0; field < form.Count(); ++field) {
    const DialogField& row = form.Field(field);
    // A group's frame was created with kNoId, so its field's id would find no control.
    if (row.kind == FieldKind::kGroup) {
      continue;
    }
    EnableWindow(GetDlgItem(dialog, row.id), form.Enabled(field) ? TRUE : FALSE);
    if (row.kind == FieldKind::kNote) {
      SetDlgItemTextW(dialog, row.id, Widen(form.Text(field)).c_str());
    }
  }
}

void Fill(HWND dialog, const DialogForm& form) {
  for (std::size_t field = 0; field < form.Count(); ++field) {
    const DialogField& row = form.Field(field);
    const int value = form.Value(field);
    switch (row.kind) {
      case FieldKind::kNumber:
        SetDlgItemInt(dialog, row.id, static_cast<UINT>(value), row.min < 0 ? TRUE : FALSE);
        break;
      case FieldKind::kCheck:
        CheckDlgButton(dialog, row.id, value != 0 ? BST_CHECKED : BST_UNCHECKED);
        break;
      case FieldKind::kChoice:
        // The entries go in before the selection is set, and the box does not sort, so an entry's
        // index in `choices` is the field's value.
        for (const std::string_view entry : row.choices) {
          SendDlgItemMessageW(dialog, row.id, CB_ADDSTRING, 0,
                              reinterpret_cast<LPARAM>(Widen(entry).c_str()));
        }
        SendDlgItemMessageW(dialog, row.id, CB_SETCURSEL, static_cast<WPARAM>(value), 0);
        break;
      case FieldKind::kGroup:
      case FieldKind::kNote:
        break;
    }
  }
}

// What the control of `field` holds now.
int Read(HWND dialog, const DialogField& row) {
  switch (row.kind) {
    case FieldKind::kNumber:
      return ReadNumber(dialog, row);
    case FieldKind::kCheck:
      return IsDlgButtonChecked(dialog, row.id) == BST_CHECKED ? 1 : 0;
    case FieldKind::kChoice:
      // With nothing selected this is CB_ERR, -1, and goes to SetValue like that.
      return static_cast<int>(SendDlgItemMessageW(dialog, row.id, CB_GETCURSEL, 0, 0));
    case FieldKind::kGroup:
    case FieldKind::kNote:
      break;
  }
  return 0;
}

// Every field as its control holds it: a program may set a control without a notification.
void ReadAll(HWND dialog, DialogForm& form) {
  for (std::size_t field = 0; field < form.Count(); ++field) {
    const DialogField& row = form.Field(field);
    if (row.kind != FieldKind::kGroup && row.kind != FieldKind::kNote) {
      form.SetValue(field, Read(dialog, row));
    }
  }
}

// Notification codes are only unique within a control class: 1 is CBN_SELCHANGE from a combo box
// but BN_PAINT from a button. The field's kind therefore decides which code counts.
bool IsChange(const DialogField& row, int event) {
  switch (row.kind) {
    case FieldKind::kNumber:
      return event == EN_CHANGE;
    case FieldKind::kCheck:
      return event == BN_CLICKED;
    case FieldKind::kChoice:
      return event == CBN_SELCHANGE;
    case FieldKind::kGroup:
    case FieldKind::kNote:
      break;
  }
  return false;
}

INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    auto* running = reinterpret_cast<Running*>(lParam);
    running->filling = true;
    // Setting an edit's text sends EN_CHANGE back into this procedure before the call returns;
    // `filling` makes it ignore those.
    Fill(dialog, running->form);
    running->filling = false;
    Refresh(dialog, running->form);
    return TRUE;
  }
  if (message != WM_COMMAND) {
    return FALSE;
  }
  auto* running = reinterpret_cast<Running*>(GetWindowLongPtrW(dialog, DWLP_USER));
  // Null until WM_INITDIALOG has stored the pointer.
  if (running == nullptr || running->filling) {
    return FALSE;
  }
  const int id = LOWORD(wParam);
  // Tested before the fields, so no field may use the ids IDOK or IDCANCEL. Escape and the
  // caption's close button arrive as IDCANCEL too.
  if (id == IDOK || id == IDCANCEL) {
    if (id == IDOK) {
      ReadAll(dialog, running->form);
      running->accepted = true;
    }
    EndDialog(dialog, id);
    return TRUE;
  }
  DialogForm& form = running->form;
  for (std::size_t field = 0; field < form.Count(); ++field) {
    const DialogField& row = form.Field(field);
    if (row.id == id && row.kind != FieldKind::kGroup && IsChange(row, HIWORD(wParam))) {
      // Only the changed field is read, but all are refreshed, since one value may decide whether
      // others are enabled or what a note says.
      form.SetValue(field, Read(dialog, row));
      Refresh(dialog, form);
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace

// True only after OK. The form takes changes while the dialog is open and Cancel does not undo
// them, so a caller that gets false should not count on the form's earlier values.
bool RunFormDialog(HWND owner, DialogForm& form) {
  const Template dialog = Build(form);
  Running running{form};
  // The result is not needed: if the dialog cannot be created, `accepted` is still false and the
  // caller sees the same as for Cancel.
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.Get(), owner, DialogProcedure,
                          reinterpret_cast<LPARAM>(&running));
  return running.accepted;
}

}  // namespace tarvik::win32
