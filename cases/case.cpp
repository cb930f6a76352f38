/*
 * Turns a case into JSON bytes and back. read checks the bytes' size, that they are not empty and
 * are UTF-8, parses them as a JSON object, and hands the object to Reader::run. Reader::run checks
 * the format and version first, then which top-level keys that version allows, then the fluid,
 * configuration and units. It then fills the case part by part and stops at the first refusal,
 * whose message it keeps. Units are read before the rest, because the starting texts that missing
 * keys fall back to are converted into the case's units. write does the reverse: it leaves out
 * whatever equals what reading would start from, picks the version from needsVersion3 and
 * needsVersion2, and writes the format tag and version by hand ahead of the sorted JSON.
 */
#include "cases/case.h"

#include "cases/save.h"
#include "thermal/exchanger.h"
#include "thermal/hairpins.h"
#include "thermal/quoted.h"
#include "thermal/properties.h"
#include "thermal/streams.h"
#include "thermal/unittexts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace cases {
namespace {

using thermal::Field;

// ORs the bit of each listed field into one mark set, at compile time, so the tables below cost
// nothing at run time; {e1, e2} gives exactly the bits of e1 and e2.
constexpr thermal::Marks formBits(std::initializer_list<Field> fields)
{
    thermal::Marks bits;
    for (Field f : fields)
        bits |= thermal::bit(f);
    return bits;
}

// The fields every configuration keeps. formHas adds them to each form's entries, and a field read
// from a file outside this set means the form was shown.
constexpr thermal::Marks firstStage = formBits({Field::L_i, Field::L_o, Field::e_i, Field::e_o,
                                                 Field::T_bi, Field::T_bo, Field::v_i, Field::v_o});
// The entries of each form, as "Enter inputs" places them.
constexpr thermal::Marks formEntries[4] = {
    formBits({Field::e1, Field::e2, Field::e3, Field::e4, Field::e5, Field::e6, Field::e7, Field::e8}),
    formBits({Field::e1, Field::e2, Field::e3, Field::e4, Field::e5, Field::e6}),
    formBits({Field::e1, Field::e2, Field::e3, Field::e4, Field::e7, Field::e8}),
    formBits({Field::e1, Field::e2}),
};

// Messages quote values with thermal::quoted, so that file texts and menu entries appear quoted
// the same way.
QString quotedText(std::string_view text) { return QString::fromStdString(thermal::quoted(text)); }
// A QString goes through std::string to the same quoting.
QString quoted(const QString& text) { return quotedText(text.toStdString()); }

// A menu's entries, quoted, as a message lists what a value may be.
template <typename List>
QString listed(const List& list)
{
    // Each entry is quoted and joined with a comma and a space. The entries are taken as
    // std::string_view, so any list of strings or string views can be passed.
    QStringList entries;
    for (std::string_view entry : list)
        entries << quotedText(entry);
    return entries.join(QStringLiteral(", "));
}

// Inner first, then annulus; streams(), write and needsVersion3 all walk the streams in this
// order.
constexpr thermal::Stream bothStreams[] = {thermal::Stream::Inner, thermal::Stream::Annulus};

// The streams' own properties, kept in a file only when a fluid of the user's own reads them or
// they hold a text: their starting value is empty.
bool ownProperty(thermal::StreamInput i)
{
    using thermal::StreamInput;
    // Exactly four of the inputs; write leaves each of them out when it is empty, unless the
    // stream's fluid is of the Own kind.
    return i == StreamInput::Density || i == StreamInput::Viscosity || i == StreamInput::SpecificHeat
           || i == StreamInput::Conductivity;
}

// What a JSON value is, as a message names it.
QString kind(const QJsonValue& value)
{
    // QJsonObject::value gives Undefined for a missing key; it falls out of the switch and is
    // named "nothing", so "must be a text, not nothing" reports a key that is absent.
    switch (value.type()) {
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Bool: return QStringLiteral("true or false");
    case QJsonValue::Double: return QStringLiteral("a number");
    case QJsonValue::String: return QStringLiteral("a text");
    case QJsonValue::Array: return QStringLiteral("an array");
    case QJsonValue::Object: return QStringLiteral("an object");
    case QJsonValue::Undefined: break;
    }
    return QStringLiteral("nothing");
}

// The offset of the first byte that does not belong to well-formed UTF-8 (no overlong forms,
// no surrogates, nothing above U+10FFFF), or -1 when there is none.
qsizetype invalidUtf8At(const QByteArray& bytes)
{
    // Walks one sequence at a time. The lead byte sets the length and the allowed range of the
    // second byte; every later byte must be 0x80 to 0xbf. Example: E0 80 80 has length 3 and low
    // 0xa0, so the second byte 0x80 is refused and 0 is returned. C3 A9 is in range, i becomes 2,
    // and -1 is returned.
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = b[i];
        int length = 0;
        unsigned char low = 0x80, high = 0xbf; // the range of the second byte
        // Leads 0x80 to 0xc1 and 0xf5 upwards reach the final else: continuation bytes, overlong
        // two-byte forms and leads past U+10FFFF.
        if (c < 0x80) length = 1;
        else if (c >= 0xc2 && c <= 0xdf) length = 2;
        else if (c >= 0xe0 && c <= 0xef) {
            length = 3;
            if (c == 0xe0) low = 0xa0;  // overlong
            if (c == 0xed) high = 0x9f; // surrogates
        } else if (c >= 0xf0 && c <= 0xf4) {
            length = 4;
            if (c == 0xf0) low = 0x90;  // overlong
            if (c == 0xf4) high = 0x8f; // above U+10FFFF
        } else
            return i;
        // A sequence cut short by the end of the bytes is reported at its lead byte.
        if (i + length > n)
            return i;
        for (int k = 1; k < length; ++k) {
            const unsigned char next = b[i + k];
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xbf))
                return i;
        }
        i += length;
    }
    return -1;
}

// Reading stops at the first problem; its message is kept here.
class Reader {
public:
    // Gives the case, or nullopt with message set; the reader is used once per document, since
    // message and version_ are never reset.
    std::optional<Case> run(const QJsonObject& root);
    QString message;

private:
    // Returns false so that a check can end with "return refuse(...)". In run, the comma operator
    // sets the message and then yields nullopt.
    bool refuse(const QString& why)
    {
        message = why;
        return false;
    }
    // Requires a JSON string at key; `where` names it in the refusal, together with the kind of
    // value found instead.
    bool text(const QJsonObject& object, const QString& key, const QString& where, std::string& into);
    bool header(const QJsonObject& root);
    bool fields(const QJsonObject& root, Case& c);
    bool exchanger(const QJsonObject& root, Case& c);
    bool model(const QJsonObject& root, Case& c);
    bool streams(const QJsonObject& root, Case& c);
    bool stream(thermal::Stream s, const QJsonValue& value, Case& c);
    bool design(const QJsonObject& root, Case& c);
    bool material(const QJsonObject& root, Case& c);
    bool bundle(const QJsonObject& root, Case& c);
    bool units(const QJsonObject& root, Case& c);

    // Set by header to a whole number from 1 to formatVersion; the later readers compare it with 2
    // and 3 to refuse inputs newer than the file claims.
    int version_ = 0;
};

bool Reader::text(const QJsonObject& object, const QString& key, const QString& where, std::string& into)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return refuse(QStringLiteral("%1 must be a text, not %2").arg(where, kind(value)));
    into = value.toString().toStdString();
    return true;
}

// The format is checked before the version, so a file without the tag is called "not a case"
// before anything else is said about it.
bool Reader::header(const QJsonObject& root)
{
    const QJsonValue format = root.value(QLatin1String("format"));
    if (format.isUndefined())
        return refuse(QStringLiteral("this is not a Double Pipe U case: it has no \"format\""));
    if (!format.isString())
        return refuse(QStringLiteral("\"format\" must be a text, not %1").arg(kind(format)));
    if (format.toString() != QLatin1String(formatTag))
        return refuse(QStringLiteral("this is not a Double Pipe U case: its format is %1, not \"%2\"")
                          .arg(quoted(format.toString()), QLatin1String(formatTag)));

    const QJsonValue version = root.value(QLatin1String("version"));
    if (version.isUndefined())
        return refuse(QStringLiteral("the case has no \"version\""));
    const double number = version.toDouble();
    if (!version.isDouble() || number != std::floor(number))
        return refuse(QStringLiteral("\"version\" must be a whole number, not %1")
                          .arg(version.isDouble() ? QString::number(number) : kind(version)));
    // A version that is too new is refused before one that is too small, so only 0, negative
    // values and the like reach the next check.
    if (number > formatVersion)
        return refuse(QStringLiteral("the case is of version %1, newer than this program reads (%2): "
                                     "open it with a newer Double Pipe U")
                          .arg(QString::number(number), QString::number(formatVersion)));
    if (number < 1)
        return refuse(QStringLiteral("version %1 does not exist: versions start at 1").arg(number));
    // The cast is exact, because the number is whole and lies between 1 and formatVersion.
    version_ = static_cast<int>(number);
    return true;
}

// Needs c.inputs.configuration already set, because formHas and configurationTexts[configuration -
// 1] use it; run reads the configuration first.
bool Reader::fields(const QJsonObject& root, Case& c)
{
    const QJsonValue value = root.value(QLatin1String("fields"));
    if (value.isUndefined())
        return true; // every field empty, no form
    if (!value.isObject())
        return refuse(QStringLiteral("\"fields\" must be an object, not %1").arg(kind(value)));
    const QJsonObject object = value.toObject();
    // configuration is 1 to 4 here, so configurationTexts[configuration - 1] stays in range.
    const int configuration = c.inputs.configuration;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        // Finds the field by comparing the key with every field name; a key matching none is
        // refused below.
        int index = -1;
        for (int i = 0; i < thermal::fieldCount; ++i)
            if (key == QString::fromUtf8(thermal::fieldName(Field(i))))
                index = i;
        if (index < 0)
            return refuse(QStringLiteral("there is no field %1").arg(quoted(key)));
        // A known field that the configuration's form lacks is refused, so a file cannot carry an
        // entry of another form.
        if (!formHas(configuration, Field(index)))
            return refuse(QStringLiteral("the form of configuration %1 (%2) has no field %3")
                              .arg(QString::number(configuration),
                                   QString::fromUtf8(thermal::configurationTexts[configuration - 1]), quoted(key)));
        // The text goes straight into c.inputs.text at the field's index.
        if (!text(object, key, QStringLiteral("field %1").arg(quoted(key)), c.inputs.text[index]))
            return false;
        // Any field outside the first stage means the form was shown. A file with only first-stage
        // fields leaves formShown false, and write then leaves the form's fields out again.
        if (!(firstStage & thermal::bit(Field(index))))
            c.formShown = true;
    }
    return true;
}

// Starts from a default-constructed ExchangerTexts, so an exchanger object that omits keys keeps
// their starting texts. c.exchanger is set only once every key and menu has passed.
bool Reader::exchanger(const QJsonObject& root, Case& c)
{
    const QJsonValue value = root.value(QLatin1String("exchanger"));
    if (value.isUndefined())
        return true;
    if (!value.isObject())
        return refuse(QStringLiteral("\"exchanger\" must be an object, not %1").arg(kind(value)));
    const QJsonObject object = value.toObject();
    thermal::ExchangerTexts texts;
    struct Key {
        const char* name;
        std::string thermal::ExchangerTexts::*member;
    };
    // Maps each JSON key to a member pointer, so one loop reads any key into its member through
    // texts.*member.
    const Key keys[] = {{"arrangement", &thermal::ExchangerTexts::arrangement},
                        {"T_i_in", &thermal::ExchangerTexts::T_i_in},
                        {"T_o_in", &thermal::ExchangerTexts::T_o_in},
                        {"mode", &thermal::ExchangerTexts::mode},
                        {"target", &thermal::ExchangerTexts::target},
                        {"typed_Uo", &thermal::ExchangerTexts::typed_Uo},
                        {"target_2", &thermal::ExchangerTexts::target_2},
                        {"construction", &thermal::ExchangerTexts::construction},
                        {"leg_length", &thermal::ExchangerTexts::leg_length},
                        {"hairpin_count", &thermal::ExchangerTexts::hairpin_count},
                        {"inner_branches", &thermal::ExchangerTexts::inner_branches},
                        {"annulus_branches", &thermal::ExchangerTexts::annulus_branches}};
    // The bank's inputs came with version 3.
    const auto bankKey = [](const QString& key) {
        // The five bank inputs, refused in files below version 3; hasBankInputs and write use the
        // same five members.
        for (const char* name : {"construction", "leg_length", "hairpin_count", "inner_branches", "annulus_branches"})
            if (key == QLatin1String(name)) return true;
        return false;
    };
    // An unknown key is refused before the version checks, and only then is the text read.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto key = std::find_if(std::begin(keys), std::end(keys),
                                      [&](const Key& k) { return it.key() == QLatin1String(k.name); });
        if (key == std::end(keys))
            return refuse(QStringLiteral("the exchanger has no input %1").arg(quoted(it.key())));
        // target_2 is checked on its own, so its message names it apart from the bank's inputs.
        if (it.key() == QLatin1String("target_2") && version_ < 3)
            return refuse(QStringLiteral("a case of version %1 has no exchanger input "
                                         "\"target_2\": it came with version 3")
                              .arg(QString::number(version_)));
        if (bankKey(it.key()) && version_ < 3)
            return refuse(QStringLiteral("a case of version %1 has no exchanger input %2: it came with version 3")
                              .arg(QString::number(version_), quoted(it.key())));
        if (!text(object, it.key(), QStringLiteral("exchanger input %1").arg(quoted(it.key())),
                  texts.*(key->member)))
            return false;
    }
    // The two menus' entries, exactly as the exchanger window lists them.
    if (!thermal::arrangementOf(texts.arrangement))
        return refuse(QStringLiteral("the arrangement %1 does not exist: it is one of %2")
                          .arg(quoted(QString::fromStdString(texts.arrangement)),
                               listed(thermal::arrangementTexts)));
    // The menus are checked after all keys are read, so a missing arrangement, question or
    // construction is checked through its default text.
    if (!thermal::askedOf(texts.mode))
        return refuse(QStringLiteral("the exchanger's question %1 does not exist: it is one of %2")
                          .arg(quoted(QString::fromStdString(texts.mode)), listed(thermal::askedTexts)));
    if (!thermal::constructionOf(texts.construction))
        return refuse(QStringLiteral("the construction %1 does not exist: it is one of %2")
                          .arg(quoted(QString::fromStdString(texts.construction)),
                               listed(thermal::constructionTexts)));
    // Only reached when every check passed, so a refusal leaves c.exchanger as it was.
    c.exchanger = texts;
    return true;
}

// An absent "model" leaves the Case's starting model; a present one must be a text accepted by
// modelOf.
bool Reader::model(const QJsonObject& root, Case& c)
{
    const QJsonValue value = root.value(QLatin1String("model"));
    if (value.isUndefined())
        return true; // Classic
    // The local `text` hides the member function of the same name, so the call below needs this->.
    std::string text;
    if (!this->text(root, QStringLiteral("model"), QStringLiteral("\"model\""), text))
        return false;
    const std::optional<thermal::Model> m = thermal::modelOf(text);
    if (!m)
        return refuse(QStringLiteral("the model %1 does not exist: it is one of %2")
                          .arg(quotedText(text), listed(thermal::modelTexts)));
    c.inputs.model = *m;
    return true;
}

// Only the keys of the two streams are allowed; a stream the file omits keeps the starting texts
// run set for the fluid.
bool Reader::streams(const QJsonObject& root, Case& c)
{
    const QJsonValue value = root.value(QLatin1String("streams"));
    if (value.isUndefined())
        return true; // the starting streams
    if (!value.isObject())
        return refuse(QStringLiteral("\"streams\" must be an object, not %1").arg(kind(value)));
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Looks each key up among the two streams' keys; the found stream picks which texts
        // stream() fills.
        const auto s = std::find_if(std::begin(bothStreams), std::end(bothStreams), [&](thermal::Stream s) {
            return it.key() == QString::fromUtf8(thermal::streamKey(s));
        });
        if (s == std::end(bothStreams))
            return refuse(QStringLiteral("there is no stream %1: the streams are \"inner\" and \"annulus\"")
                              .arg(quoted(it.key())));
        if (!stream(*s, it.value(), c))
            return false;
    }
    return true;
}

// Writes into c.inputs.streams[s] in place, over the starting texts. The menus are therefore
// checked on the merged texts, and a stream that omits its fluid or flow is checked through the
// starting ones.
bool Reader::stream(thermal::Stream s, const QJsonValue& value, Case& c)
{
    using thermal::StreamInput;
    const QString name = quotedText(thermal::streamKey(s));
    if (!value.isObject())
        return refuse(QStringLiteral("stream %1 must be an object, not %2").arg(name, kind(value)));
    const QJsonObject object = value.toObject();
    // A reference, so each text read lands in the case directly.
    thermal::StreamTexts& texts = c.inputs.streams[s];
    for (auto it = object.begin(); it != object.end(); ++it) {
        int index = -1;
        for (int i = 0; i < thermal::streamInputCount; ++i)
            if (it.key() == QString::fromUtf8(thermal::streamInputKey(StreamInput(i))))
                index = i;
        if (index < 0)
            return refuse(QStringLiteral("stream %1 has no input %2").arg(name, quoted(it.key())));
        if (!text(object, it.key(), QStringLiteral("%1 of stream %2").arg(quoted(it.key()), name),
                  texts[StreamInput(index)]))
            return false;
    }
    // The two menus' entries, exactly as the Streams window lists them.
    if (!thermal::fluids::kindOf(texts.fluid))
        return refuse(QStringLiteral("the fluid %1 of stream %2 does not exist: it is one of %3")
                          .arg(quotedText(texts.fluid), name, listed(thermal::fluids::kindTexts)));
    if (!thermal::flowOf(texts.flow))
        return refuse(QStringLiteral("the flow %1 of stream %2 does not exist: it is one of %3")
                          .arg(quotedText(texts.flow), name, listed(thermal::flowTexts)));
    // flowOf has already succeeded above, so this compare only tells whether the flow is Balance;
    // that flow is refused below version 3.
    if (thermal::flowOf(texts.flow) == thermal::Flow::Balance && version_ < 3)
        return refuse(QStringLiteral(
                          "a case of version %1 has no flow %2 (stream %3): it came with version 3")
                          .arg(QString::number(version_), quotedText(texts.flow), name));
    return true;
}

// Read by run before the streams and bundle are set up, since their starting texts are converted
// into these units.
bool Reader::units(const QJsonObject& root, Case& c)
{
    const QJsonValue value = root.value(QLatin1String("units"));
    if (value.isUndefined())
        return true; // SI
    // Even a valid system is refused in a file below version 3, before its text is looked at.
    if (version_ < 3)
        return refuse(QStringLiteral("a case of version %1 has no key \"units\": it came with version 3")
                          .arg(QString::number(version_)));
    std::string text;
    if (!this->text(root, QStringLiteral("units"), QStringLiteral("\"units\""), text))
        return false;
    const std::optional<thermal::UnitSystem> units = thermal::unitSystemOf(text);
    if (!units) {
        QStringList systems;
        for (std::string_view known : thermal::unitSystemTexts)
            systems << quoted(QString::fromUtf8(known.data(), qsizetype(known.size())));
        // The systems are joined with " or ", as the fluids are in run.
        return refuse(QStringLiteral("the unit system %1 does not exist: it is %2")
                          .arg(quotedText(text), systems.join(QStringLiteral(" or "))));
    }
    c.units = *units;
    return true;
}

// Needs c.units already read: the starting design texts are converted from SI into the case's
// units, so a design that omits an input gets its starting value in the right units.
bool Reader::design(const QJsonObject& root, Case& c)
{
    const QJsonValue value = root.value(QLatin1String("design"));
    if (value.isUndefined())
        return true; // no design
    if (!value.isObject())
        return refuse(QStringLiteral("\"design\" must be an object, not %1").arg(kind(value)));
    const QJsonObject object = value.toObject();
    // A missing input takes its starting value, in the case's units.
    thermal::DesignTexts texts = thermal::convertedTexts(thermal::DesignTexts{}, thermal::UnitSystem::SI, c.units);
    for (auto it = object.begin(); it != object.end(); ++it) {
        // The bundle's menu came with version 3, written only for "Try fins".
        if (it.key() == QLatin1String("bundle")) {
            if (version_ < 3)
                return refuse(QStringLiteral("a case of version %1 has no design input \"bundle\": it came with version 3")
                                  .arg(QString::number(version_)));
            std::string bundle;
            if (!text(object, it.key(), QStringLiteral("design input \"bundle\""), bundle))
                return false;
            if (bundle != thermal::designBundleTexts[0] && bundle != thermal::designBundleTexts[1])
                return refuse(QStringLiteral("design input \"bundle\" must be \"Bare, as the form\" or \"Try fins\", not %1")
                                  .arg(quoted(QString::fromStdString(bundle))));
            // Only the second menu entry turns fins on; the first leaves try_fins false.
            texts.try_fins = bundle == thermal::designBundleTexts[1];
            continue;
        }
        // Any other key must be a design input, found by comparing it with every input's key.
        int index = -1;
        for (int i = 0; i < thermal::designInputCount; ++i)
            if (it.key() == QString::fromUtf8(thermal::designInputKey(thermal::DesignInput(i))))
                index = i;
        if (index < 0)
            return refuse(QStringLiteral("the design has no input %1").arg(quoted(it.key())));
        if (!text(object, it.key(), QStringLiteral("design input %1").arg(quoted(it.key())),
                  texts[thermal::DesignInput(index)]))
            return false;
    }
    // The design is set only when every input passed; an absent "design" leaves the case without
    // one.
    c.design = texts;
    return true;
}

// The text is kept as written once materialOf accepts it; a refusal lists every entry of
// thermal::materials.
bool Reader::material(const QJsonObject& root, Case& c)
{
    if (root.value(QLatin1String("material")).isUndefined())
        return true; // the default, steel at k = 60 W/(m·K)
    std::string text;
    if (!this->text(root, QStringLiteral("material"), QStringLiteral("\"material\""), text))
        return false;
    if (!thermal::materialOf(text)) {
        QStringList entries;
        for (const thermal::MaterialEntry& e : thermal::materials)
            entries << quotedText(e.text);
        return refuse(QStringLiteral("the tube material %1 does not exist: it is one of %2")
                          .arg(quotedText(text), entries.join(QStringLiteral(", "))));
    }
    c.inputs.material = text;
    return true;
}

// Overlays the file's texts on c.inputs.bundle, which run has already converted to the case's
// units, so an input the file omits keeps its starting text.
bool Reader::bundle(const QJsonObject& root, Case& c)
{
    const QJsonValue value = root.value(QLatin1String("bundle"));
    if (value.isUndefined())
        return true; // one bare tube
    if (!value.isObject())
        return refuse(QStringLiteral("\"bundle\" must be an object, not %1").arg(kind(value)));
    const QJsonObject object = value.toObject();
    thermal::BundleTexts& texts = c.inputs.bundle;
    // Indexed by BundleInput: index is below bundleInputCount, and kept holds its four members in
    // that order.
    std::string* const kept[] = {&texts.tubes, &texts.fins, &texts.fin_height, &texts.fin_thickness};
    for (auto it = object.begin(); it != object.end(); ++it) {
        int index = -1;
        for (int i = 0; i < thermal::bundleInputCount; ++i)
            if (it.key() == QString::fromUtf8(thermal::nameOf(thermal::inputId(thermal::BundleInput(i)))))
                index = i;
        if (index < 0)
            return refuse(QStringLiteral("the bundle has no input %1").arg(quoted(it.key())));
        if (!text(object, it.key(), QStringLiteral("bundle input %1").arg(quoted(it.key())), *kept[index]))
            return false;
    }
    return true;
}

// Each step needs what the steps before it set: the version for the key checks, the configuration
// for fields, and the units for every starting text.
std::optional<Case> Reader::run(const QJsonObject& root)
{
    // The format and version first: a file of another kind, or of a newer version with keys of
    // its own, is named as such rather than by its first unknown key.
    if (!header(root))
        return std::nullopt;
    // "units" came with version 3, which Reader::units checks.
    static const QStringList known{"format", "version", "fluid", "configuration", "fields", "exchanger", "units"};
    // Keys allowed only from version 2, and those allowed only from version 3; "units" is in known
    // and checked by Reader::units instead.
    static const QStringList knownSince2{"model", "streams", "design"};
    static const QStringList knownSince3{"material", "bundle"};
    // Example: a version 1 file with "design" is told that the key came with version 2, and a
    // version 2 file with "bundle" that it came with version 3; a key found in none of the lists
    // is refused as unknown.
    for (const QString& key : root.keys()) {
        if (knownSince3.contains(key) && version_ < 3)
            return refuse(QStringLiteral("a case of version %1 has no key %2: it came with version 3")
                              .arg(QString::number(version_), quoted(key))),
                   std::nullopt;
        // A version 3 key in a file of version 3 or later is allowed, so the later checks are
        // skipped for it.
        if (knownSince3.contains(key))
            continue;
        if (knownSince2.contains(key) && version_ < 2)
            return refuse(QStringLiteral("a case of version %1 has no key %2: it came with version 2")
                              .arg(QString::number(version_), quoted(key))),
                   std::nullopt;
        if (!known.contains(key) && !knownSince2.contains(key))
            return refuse(QStringLiteral("a case has no key %1").arg(quoted(key))), std::nullopt;
    }

    // A fresh Case; everything the file leaves out keeps the value the readers start from.
    Case c;
    const QJsonValue fluid = root.value(QLatin1String("fluid"));
    if (fluid.isUndefined())
        return refuse(QStringLiteral("the case has no \"fluid\"")), std::nullopt;
    if (!text(root, QStringLiteral("fluid"), QStringLiteral("\"fluid\""), c.inputs.fluid))
        return std::nullopt;
    // Only the classic fluids are accepted, listed with " or " in the refusal.
    if (!thermal::classicFluidOf(c.inputs.fluid)) {
        QStringList fluids;
        for (const thermal::ClassicFluidEntry& known : thermal::classicFluids)
            fluids << quoted(QString::fromUtf8(known.text));
        return refuse(QStringLiteral("the fluid %1 does not exist: it is %2")
                          .arg(quoted(QString::fromStdString(c.inputs.fluid)), fluids.join(QStringLiteral(" or ")))),
               std::nullopt;
    }

    const QJsonValue configuration = root.value(QLatin1String("configuration"));
    if (configuration.isUndefined())
        return refuse(QStringLiteral("the case has no \"configuration\"")), std::nullopt;
    if (!configuration.isDouble())
        return refuse(QStringLiteral("\"configuration\" must be a number, not %1").arg(kind(configuration))),
               std::nullopt;
    const double number = configuration.toDouble();
    // Only 1, 2, 3 or 4; 2.5 or 0 is refused, so the cast below is exact.
    if (number != 1 && number != 2 && number != 3 && number != 4)
        return refuse(QStringLiteral("configuration %1 does not exist: it is 1, 2, 3 or 4")
                          .arg(QString::number(number))),
               std::nullopt;
    c.inputs.configuration = static_cast<int>(number);
    // Units come before the starting streams and the bundle's conversion, because both depend on
    // c.units.
    if (!units(root, c))
        return std::nullopt;
    // The streams start as the fluid's own, in the case's units; streams() then overlays what the
    // file holds.
    c.inputs.streams = startingStreams(c.inputs.fluid, c.units);
    // The fins' sizes a case without them starts with, in its units: a case of one bare tube is
    // written without the bundle, and its fin texts are the window's starting ones.
    if (c.units != thermal::UnitSystem::SI)
        thermal::convertTexts(c.inputs.bundle, thermal::UnitSystem::SI, c.units);

    // Short-circuits at the first reader that refuses, leaving its message in place.
    if (!fields(root, c) || !exchanger(root, c) || !model(root, c) || !streams(root, c) || !design(root, c)
        || !material(root, c) || !bundle(root, c))
        return std::nullopt;
    return c;
}

} // namespace

// Two bare bundles count as equal whatever their fin texts. A bare bundle is not written, and
// reading it back gives the starting texts, so without this rule a case would differ from itself
// after a save and a read.
bool Case::operator==(const Case& other) const
{
    return inputs.configuration == other.inputs.configuration && inputs.fluid == other.inputs.fluid
           && inputs.text == other.inputs.text && inputs.model == other.inputs.model
           && inputs.streams == other.inputs.streams && inputs.material == other.inputs.material
           && (inputs.bundle == other.inputs.bundle
               || (thermal::isBare(inputs.bundle) && thermal::isBare(other.inputs.bundle)))
           && formShown == other.formShown
           && exchanger == other.exchanger && design == other.design && units == other.units;
}

// Takes the case by value, converts each part from c.units to SI, and only then marks it SI;
// marking it first would make every conversion go from SI to SI.
Case inSI(Case c)
{
    c.inputs = thermal::inSI(c.inputs, c.units);
    if (c.exchanger)
        c.exchanger = thermal::inSI(*c.exchanger, c.units);
    if (c.design)
        c.design = thermal::inSI(*c.design, c.units);
    c.units = thermal::UnitSystem::SI;
    return c;
}

// thermal::startingStreams gives texts in SI; they are converted into units so that they compare
// equal to the streams of a case read in those units.
thermal::StreamsTexts startingStreams(std::string_view fluid, thermal::UnitSystem units)
{
    return thermal::convertedTexts(thermal::startingStreams(fluid), thermal::UnitSystem::SI, units);
}

// When streams and model equal what reading would start from, write leaves them out, and reading
// the file back gives the same streams.
bool needsStreams(const Case& c)
{
    return c.inputs.model != thermal::Model::Classic || c.inputs.streams != startingStreams(c.inputs.fluid, c.units);
}

// needsVersion3 is included, so any case that needs version 3 also counts as needing 2.
bool needsVersion2(const Case& c) {
    return needsStreams(c) || c.design || needsVersion3(c);
}

// Compares the five bank inputs with a default-constructed ExchangerTexts; any difference means a
// bank is used or typed. A case without an exchanger has none.
bool hasBankInputs(const Case& c) {
    if (!c.exchanger) return false;
    const thermal::ExchangerTexts& x = *c.exchanger;
    const thermal::ExchangerTexts straight;
    return x.construction != straight.construction || x.leg_length != straight.leg_length ||
           x.hairpin_count != straight.hairpin_count || x.inner_branches != straight.inner_branches ||
           x.annulus_branches != straight.annulus_branches;
}

// Each condition matches an input that the reader refuses below version 3: a Balance flow,
// target_2, a material other than the default, a bundle that is not bare, bank inputs, try_fins
// and units other than SI.
bool needsVersion3(const Case& c) {
    for (const thermal::Stream s : bothStreams)
        if (thermal::flowOf(c.inputs.streams[s].flow) == thermal::Flow::Balance) return true;
    return (c.exchanger && !c.exchanger->target_2.empty()) || c.inputs.material != thermal::defaultMaterialText
           || !thermal::isBare(c.inputs.bundle) || hasBankInputs(c) || (c.design && c.design->try_fins)
           || c.units != thermal::UnitSystem::SI;
}

// A configuration outside 1 to 4 has no fields, which also keeps formEntries[configuration - 1] in
// range.
bool formHas(int configuration, Field f)
{
    if (configuration < 1 || configuration > 4)
        return false;
    // Example: configuration 4 keeps the first stage plus e1 and e2, so e3 gives false.
    return ((firstStage | formEntries[configuration - 1]) & thermal::bit(f)) != 0;
}

// The checks run from cheapest to costliest: size, emptiness, UTF-8, JSON, object. Each of them
// gives its own message.
Reading read(const QByteArray& bytes)
{
    if (bytes.size() > maxFileSize)
        return {std::nullopt, QStringLiteral("the file is larger than 1 MiB: a case is a few hundred bytes")};
    // QJsonDocument calls nothing at all "illegal value at byte 0".
    if (bytes.isEmpty())
        return {std::nullopt, QStringLiteral("the file is empty")};
    if (const qsizetype at = invalidUtf8At(bytes); at >= 0)
        return {std::nullopt, QStringLiteral("the file is not UTF-8 text: byte %1 (0x%2) is not UTF-8")
                                  .arg(at)
                                  .arg(static_cast<unsigned char>(bytes[at]), 2, 16, QLatin1Char('0'))};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return {std::nullopt,
                QStringLiteral("the file is not JSON: %1 at byte %2").arg(error.errorString()).arg(error.offset)};
    // After a parse without error the document is an object or an array, so the array is the only
    // case left here.
    if (!document.isObject()) // QJsonDocument holds an object or an array
        return {std::nullopt, QStringLiteral("the file holds a JSON array, not the object of a case")};
    // On success message stays empty, since only refuse sets it.
    Reader reader;
    std::optional<Case> c = reader.run(document.object());
    return {std::move(c), reader.message};
}

// Opens and reads the file, then leaves every check on the bytes to read.
Reading readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, QStringLiteral("the file cannot be opened: %1").arg(file.errorString())};
    // One byte more than allowed tells a file that is too large, whatever its size claims
    // (a pipe or a file under /proc has none); read() refuses it.
    const QByteArray bytes = file.read(maxFileSize + 1);
    // A read error is reported apart from the opening error, each with Qt's own text.
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt, QStringLiteral("the file cannot be read: %1").arg(file.errorString())};
    return read(bytes);
}

// Writes only what reading the file back would not rebuild by itself. The first-stage fields are
// always written; every other part is written only where it differs from what reading starts from.
QByteArray write(const Case& c)
{
    QJsonObject fields;
    for (int i = 0; i < thermal::fieldCount; ++i) {
        const auto f = Field(i);
        // A form field is kept only when the form was shown and this configuration's form has it,
        // so entries of other forms are never written.
        const bool kept = (firstStage & thermal::bit(f)) || (c.formShown && formHas(c.inputs.configuration, f));
        if (kept)
            fields.insert(QString::fromUtf8(thermal::fieldName(f)), QString::fromStdString(c.inputs.text[i]));
    }
    // fluid, configuration and fields are always written, matching the keys run requires.
    QJsonObject rest{{QStringLiteral("fluid"), QString::fromStdString(c.inputs.fluid)},
                     {QStringLiteral("configuration"), c.inputs.configuration},
                     {QStringLiteral("fields"), fields}};
    if (c.exchanger) {
        const thermal::ExchangerTexts& x = *c.exchanger;
        QJsonObject exchanger{{QStringLiteral("arrangement"), QString::fromStdString(x.arrangement)},
                              {QStringLiteral("T_i_in"), QString::fromStdString(x.T_i_in)},
                              {QStringLiteral("T_o_in"), QString::fromStdString(x.T_o_in)},
                              {QStringLiteral("mode"), QString::fromStdString(x.mode)},
                              {QStringLiteral("target"), QString::fromStdString(x.target)}};
        // Only when given: a case whose Uo is calculated is written as before there was a choice.
        if (!x.typed_Uo.empty())
            exchanger.insert(QStringLiteral("typed_Uo"), QString::fromStdString(x.typed_Uo));
        if (!x.target_2.empty())
            exchanger.insert(QStringLiteral("target_2"), QString::fromStdString(x.target_2));
        // The bank's inputs only where one is used or typed: every other case as before.
        if (hasBankInputs(c))
            for (const auto& [key, text] : {std::pair{"construction", &x.construction},
                                            std::pair{"leg_length", &x.leg_length},
                                            std::pair{"hairpin_count", &x.hairpin_count},
                                            std::pair{"inner_branches", &x.inner_branches},
                                            std::pair{"annulus_branches", &x.annulus_branches}})
                exchanger.insert(QLatin1String(key), QString::fromStdString(*text));
        // The exchanger object is written whenever the case has one, even if all its texts are the
        // starting ones.
        rest.insert(QStringLiteral("exchanger"), exchanger);
    }
    // Model and streams go together: both are written, or both are left to their starting values.
    const bool streams = needsStreams(c);
    if (streams) {
        rest.insert(QStringLiteral("model"), QString::fromUtf8(thermal::text(c.inputs.model)));
        QJsonObject both;
        for (const thermal::Stream s : bothStreams) {
            const thermal::StreamTexts& texts = c.inputs.streams[s];
            const bool own = thermal::fluids::kindOf(texts.fluid) == thermal::fluids::Kind::Own;
            QJsonObject stream;
            for (int i = 0; i < thermal::streamInputCount; ++i) {
                const auto input = thermal::StreamInput(i);
                // An own property is written when it holds a text or the fluid is of the Own kind;
                // every other input is always written.
                if (!ownProperty(input) || own || !texts[input].empty())
                    stream.insert(QString::fromUtf8(thermal::streamInputKey(input)),
                                  QString::fromStdString(texts[input]));
            }
            both.insert(QString::fromUtf8(thermal::streamKey(s)), stream);
        }
        rest.insert(QStringLiteral("streams"), both);
    }
    // Every design input is written, and "bundle" is added only for Try fins.
    if (c.design) {
        QJsonObject design;
        for (int i = 0; i < thermal::designInputCount; ++i) {
            const auto input = thermal::DesignInput(i);
            design.insert(QString::fromUtf8(thermal::designInputKey(input)), QString::fromStdString((*c.design)[input]));
        }
        // Only "Try fins": a bare design is written as before there was a choice.
        if (c.design->try_fins)
            design.insert(QStringLiteral("bundle"), QString::fromUtf8(thermal::designBundleTexts[1].data()));
        rest.insert(QStringLiteral("design"), design);
    }
    // Only another than the default: a case of steel is written as before there was a choice.
    if (c.inputs.material != thermal::defaultMaterialText)
        rest.insert(QStringLiteral("material"), QString::fromStdString(c.inputs.material));
    // Only where it is not one bare tube: a case without it is written as before there were bundles.
    if (!thermal::isBare(c.inputs.bundle)) {
        // Written in BundleInput order, the same order the reader's kept array uses.
        const thermal::BundleTexts& b = c.inputs.bundle;
        const std::string* const texts[] = {&b.tubes, &b.fins, &b.fin_height, &b.fin_thickness};
        QJsonObject bundle;
        for (int i = 0; i < thermal::bundleInputCount; ++i)
            bundle.insert(QString::fromUtf8(thermal::nameOf(thermal::inputId(thermal::BundleInput(i)))),
                          QString::fromStdString(*texts[i]));
        rest.insert(QStringLiteral("bundle"), bundle);
    }
    // Only where not SI: a case in SI is written as before there were units to choose.
    if (c.units != thermal::UnitSystem::SI)
        rest.insert(QStringLiteral("units"), QString::fromUtf8(thermal::text(c.units).data()));
    // QJsonObject keeps its keys sorted; the format tag and version are written ahead of the
    // rest so that they open the file, where a file manager's magic match looks for the tag.
    const QByteArray body = QJsonDocument(rest).toJson(QJsonDocument::Indented);
    // The header is written by hand because QJsonObject sorts its keys. The version is 3 when
    // needsVersion3 holds, 2 when needsVersion2 holds, and classicVersion otherwise.
    QByteArray bytes = QByteArrayLiteral("{\n    \"format\": \"") + formatTag +
                       QByteArrayLiteral("\",\n    \"version\": ") +
                       QByteArray::number(needsVersion3(c)   ? 3
                                          : needsVersion2(c) ? 2
                                                             : classicVersion) +
                       QByteArrayLiteral(",\n");
    // toJson's indented text opens with a line holding only "{"; dropping up to its first newline
    // leaves the keys at the same four-space indent as the two lines written by hand, followed by
    // the closing brace.
    bytes += body.mid(body.indexOf('\n') + 1); // the rest without its opening brace
    return bytes;
}

// Passes the written bytes to saveWhole and returns its text unchanged.
QString writeFile(const QString& path, const Case& c) { return saveWhole(path, write(c)); }

} // namespace cases
