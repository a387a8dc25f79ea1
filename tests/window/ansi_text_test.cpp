/*
 * Checks the conversion between the files' single-byte Cyrillic text and Qt strings, in both
 * directions, and the validator that applies the same limits to a text field. FromAnsi is expected
 * to accept each non-zero byte, while ToAnsi gives nothing when a character has no single-byte
 * form.
 */
#include <QLineEdit>
#include <QTest>

#include <string>

#include "tests/support/window/test_main.h"
#include "window/ansi_text.h"

namespace tarvik::window {
namespace {

class AnsiTextTest : public QObject {
  Q_OBJECT

 private slots:
  void convertsBothWays_data() {
    QTest::addColumn<QByteArray>("ansi");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ascii") << QByteArray("SERVO 1") << QStringLiteral("SERVO 1");
    QTest::newRow("cyrillic") << QByteArray("\xc1\xe5\xe4\xf0\xee R") << QStringLiteral("Бедро R");
    QTest::newRow("yo and euro") << QByteArray("\xa8\xb8\x88") << QStringLiteral("Ёё€");
    // Byte 0x98 has no character in the code page; it is shown as the control character with the
    // same number so that it can be turned back.
    QTest::newRow("undefined byte") << QByteArray("a\x98z") << QStringLiteral("a\u0098z");
    QTest::newRow("empty") << QByteArray() << QString();
  }
  void convertsBothWays() {
    QFETCH(QByteArray, ansi);
    QFETCH(QString, shown);
    const std::string bytes = ansi.toStdString();
    QCOMPARE(FromAnsi(bytes), shown);
    QCOMPARE(ToAnsi(shown), std::optional<std::string>(bytes));
  }

  void everyByteSurvivesTheRoundTrip() {
    std::string all;
    // Starts at 1, leaving out the zero byte, hence 255 characters and not 256.
    for (int b = 1; b < 256; ++b) {
      all += static_cast<char>(b);
    }
    const QString shown = FromAnsi(all);
    QCOMPARE(shown.size(), qsizetype{255});
    QCOMPARE(ToAnsi(shown), std::optional<std::string>(all));
  }

  void refusesCharactersWithoutSingleByteForm_data() {
    QTest::addColumn<QString>("text");
    // One unsuitable character refuses the whole text, though "Knie " alone would convert.
    QTest::newRow("latin a umlaut") << QStringLiteral("Knie ä");
    QTest::newRow("cjk") << QStringLiteral("脚");
    QTest::newRow("emoji") << QStringLiteral("leg 🦵");
  }
  void refusesCharactersWithoutSingleByteForm() {
    QFETCH(QString, text);
    QCOMPARE(ToAnsi(text), std::nullopt);
  }

  // Typed characters, as a keyboard layout delivers them, with and without a single-byte form.
  void fieldTakesOnlyWhatTheFileCanHold() {
    QLineEdit field;
    field.setValidator(new AnsiValidator(&field));
    field.show();
    // Five key events carry six characters; ä and 脚 are dropped singly and the rest join to
    // "Ноги". The last event brings two letters at once.
    for (const QString& typed : {QStringLiteral("Н"), QStringLiteral("ä"), QStringLiteral("о"),
                                 QStringLiteral("脚"), QStringLiteral("ги")}) {
      QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, typed, Qt::NoModifier);
    }
    QCOMPARE(field.text(), QStringLiteral("Ноги"));
  }
};

TARVIK_WINDOW_TEST(AnsiTextTest);

}  // namespace
}  // namespace tarvik::window

#include "ansi_text_test.moc"
