// What the exchanger does with Ui and Uo: effectiveness and NTU in closed form and back, the log
// mean difference, ratings and sizings of whole cases, a typed Uo, every failure, targets at the
// bounds the settled means give, the copied tables, the notes, and over many random cases the
// energy balance, Q = UA·LMTD, the ends of the profile and results that are all finite.
//
// The expected values were worked out by tools/exchanger_values.py, which solves each exchange by
// the LMTD method in 60-digit decimal arithmetic instead of by effectiveness and NTU.
#include "tests/marks.h"
#include "tests/roadfixture.h"
#include "thermal/exchanger.h"
#include "thermal/number.h"
#include "thermal/validity.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <map>
#include <random>

using thermal::Arrangement;
using thermal::ExchangerInput;
using thermal::ExchangerResult;
using thermal::ExchangerTexts;
using thermal::Field;

// Registering these types with Qt's meta-type system lets QTest::addColumn and QFETCH carry an
// Arrangement, the exchanger's texts and the fixture's field texts as columns of data rows; the
// data functions below rely on it.
Q_DECLARE_METATYPE(thermal::Arrangement)
Q_DECLARE_METATYPE(thermal::ExchangerTexts)
Q_DECLARE_METATYPE(fixture::Texts)

namespace {

using fixture::Texts;
using fixture::with;

// A NaN entry makes values() require an empty table cell for that quantity instead of reading a
// number, since NaN is unequal to everything and near() could never accept it.
constexpr double none = std::numeric_limits<double>::quiet_NaN(); // "no value expected"

// Water in the thin-wall form: C_o/C_i = 1.5.
const Texts water{{"L_i", "3"},   {"L_o", "3"}, {"e_i", "0.05"}, {"e_o", "0.05"}, {"T_bi", "60"},
                  {"T_bo", "20"}, {"v_i", "1"}, {"v_o", "0.5"},  {"e1", "25"},    {"e2", "50"}};
// The same flow area times velocity on both sides: C_i = C_o to rounding.
const Texts balanced = with(water, {{"e1", "30"}, {"v_i", "1.6"}, {"v_o", "0.9"}});
// The annulus velocity is raised by 1e-8 over 0.9, about 1.11e-8 relative, so C_o just exceeds C_i
// and C_r lands just below 1 (0.9999999888… in the expected values), next to the balanced case.
const Texts nearlyBalanced = with(balanced, {{"v_o", "0.90000001"}});
// Cutting v_o from 0.9 to 0.02 divides C_o by 45 against the balanced case, so C_r = 0.02/0.9 ≈
// 0.0222 and the annulus becomes the smaller rate.
const Texts smallRatio = with(balanced, {{"v_o", "0.02"}}); // and a laminar annulus
// The README's case: water in the thick-wall form with fouling.
const Texts readme{{"L_i", "2"},    {"L_o", "2"},   {"e_i", "0.05"}, {"e_o", "0.05"},
                   {"T_bi", "60"},  {"T_bo", "20"}, {"v_i", "1"},    {"v_o", "0.5"},
                   {"e1", "20"},    {"e2", "50"},   {"e3", "25"},    {"e7", "0.0001"},
                   {"e8", "0.0002"}};
// The README case's geometry and fouling with ten times its velocities; the fluid is given as Air
// by the case that uses it.
const Texts air{{"L_i", "2"},   {"L_o", "2"},     {"e_i", "0.05"}, {"e_o", "0.05"}, {"T_bi", "60"},
                {"T_bo", "20"}, {"v_i", "10"},    {"v_o", "5"},    {"e1", "20"},    {"e2", "50"},
                {"e3", "25"},   {"e7", "0.0001"}, {"e8", "0.0002"}};

// The arrangement and question words come from the library's own tables, so these tests follow
// their wording; index 0 is counterflow and 1 parallel flow.
const std::string counter{thermal::arrangementTexts[0]};
const std::string parallel{thermal::arrangementTexts[1]};
// askedTexts is indexed 0 rating, 1 inner outlet, 2 annulus outlet, 3 duty; the random tests
// choose a question by drawing that index directly.
const std::string rating{thermal::askedTexts[0]};
const std::string innerOutlet{thermal::askedTexts[1]};
const std::string annulusOutlet{thermal::askedTexts[2]};
const std::string duty{thermal::askedTexts[3]};

// Builds the exchanger's texts in field order; the defaults make a rating with no target and no
// typed Uo, so a call with only the arrangement and the two inlets rates the typed lengths.
ExchangerTexts exchanger(const std::string& arrangement, const char* T_i_in, const char* T_o_in,
                         const std::string& mode = rating, const char* target = "",
                         const char* typed_Uo = "") {
    return {arrangement, T_i_in, T_o_in, mode, target, typed_Uo};
}

// A relative tolerance that becomes absolute below magnitude 1: for expected 22409 and relative
// 1e-10 the allowed gap is about 2.2e-6, while for expected 0.2 it stays 1e-10 rather than
// shrinking to 2e-11.
bool near(double value, double expected, double relative) {
    return std::abs(value - expected) <= relative * std::max(1.0, std::abs(expected));
}

// The copied table as quantity → value text.
std::map<std::string, std::string> cells(const std::string& table) {
    std::map<std::string, std::string> out;
    std::size_t start = 0;
    // Each line is read up to its '\n' and the scan then steps past it, so every row, the last
    // included, is expected to end with a newline, as the copy text in failures() does.
    while (start < table.size()) {
        const std::size_t end = table.find('\n', start);
        const std::string line = table.substr(start, end - start);
        // The key is the text before the first tab and the value the text between the first and
        // second tab; a third column, the unit as copyTable reads it, is dropped, and a line with
        // no second tab keeps all after the first.
        const std::size_t tab = line.find('\t'), tab2 = line.find('\t', tab + 1);
        out[line.substr(0, tab)] = line.substr(tab + 1, tab2 - tab - 1);
        start = end + 1;
    }
    return out;
}

// One exchange to check: configuration, fluid and field texts go to fixture::inputs, the exchanger
// texts to thermal::exchange, and the name becomes the QTest row name.
struct ValueCase {
    const char* name;
    int configuration;
    const char* fluid;
    Texts texts;
    ExchangerTexts exchanger;
};

// The order here is the order of expectedValues, and later tests pick cases by position: 0 is the
// first counterflow rating, 8 a counterflow sizing, 9 a parallel sizing, 14 counterflow at C_r =
// 1, 19 and 20 the typed-Uo cases. In "counterflow inner outlet, inner hot" C_i is the smaller
// rate, so the target 50 from inlets 80 and 20 gives ε = 30/60 = 0.5, as its expected values say.
const ValueCase valueCases[] = {
    {"counterflow rating, inner hot", 4, "Water", water, exchanger(counter, "80", "20")},
    {"parallel rating, inner hot", 4, "Water", water, exchanger(parallel, "80", "20")},
    {"counterflow rating, annulus hot", 4, "Water", water, exchanger(counter, "20", "80")},
    {"parallel rating, annulus hot", 4, "Water", water, exchanger(parallel, "20", "80")},
    {"counterflow rating, C_r = 1", 4, "Water", balanced, exchanger(counter, "80", "20")},
    {"counterflow rating, C_r near 1", 4, "Water", nearlyBalanced, exchanger(counter, "80", "20")},
    {"counterflow rating, small C_r", 4, "Water", smallRatio, exchanger(counter, "80", "20")},
    {"counterflow rating, air with wall and fouling", 1, "Air", air,
     exchanger(counter, "90", "20")},
    {"counterflow inner outlet, inner hot", 4, "Water", water,
     exchanger(counter, "80", "20", innerOutlet, "50")},
    {"parallel inner outlet, inner hot", 4, "Water", water,
     exchanger(parallel, "80", "20", innerOutlet, "65")},
    {"counterflow annulus outlet, annulus hot", 4, "Water", water,
     exchanger(counter, "20", "80", annulusOutlet, "55")},
    {"parallel annulus outlet, annulus hot", 4, "Water", water,
     exchanger(parallel, "20", "80", annulusOutlet, "60")},
    {"counterflow duty, annulus hot", 4, "Water", water,
     exchanger(counter, "20", "80", duty, "60000")},
    {"parallel duty, inner hot", 4, "Water", water, exchanger(parallel, "80", "20", duty, "50000")},
    {"counterflow inner outlet, C_r = 1", 4, "Water", balanced,
     exchanger(counter, "80", "20", innerOutlet, "30")},
    {"counterflow annulus outlet, C_r near 1", 4, "Water", nearlyBalanced,
     exchanger(counter, "80", "20", annulusOutlet, "70")},
    {"counterflow inner outlet, small C_r", 4, "Water", smallRatio,
     exchanger(counter, "80", "20", innerOutlet, "79")},
    // Above the largest duty at the inlets' rates, below the one at the settled means.
    {"counterflow duty beyond the inlets' bound", 1, "Water", readme,
     exchanger(counter, "80", "15", duty, "82200")},
    {"parallel duty beyond the inlets' bound", 1, "Water", readme,
     exchanger(parallel, "80", "15", duty, "57700")},
    {"counterflow rating, typed Uo", 1, "Water", readme,
     exchanger(counter, "80", "15", rating, "", "640")},
    {"counterflow inner outlet, typed Uo", 1, "Water", readme,
     exchanger(counter, "80", "15", innerOutlet, "60", "640")},
};

// From tools/exchanger_values.py, case by case in the order above.
const std::map<std::string, double> expectedValues[] = {
    // counterflow rating, inner hot
    {{"Q", 22409.01109867778},
     {"T_i_out", 68.63833476906007},
     {"T_o_out", 27.574443487293284},
     {"C_i", 1972.3350972931219},
     {"C_o", 2958.5026459396836},
     {"C_r", 0.6666666666666665},
     {"NTU", 0.22494657270047141},
     {"effectiveness", 0.18936108718233213},
     {"UA", 443.6700203529386},
     {"T_bi", 74.31916738446867},
     {"T_bo", 23.787221743687557},
     {"dP_i", 1572.2441650372252},
     {"dP_o", 428.24208121892383},
     {"LMTD", 50.508283342767804},
     {"T_i_mid", 74.21268953727419},
     {"T_o_mid", 23.716236512142746}},
    // parallel rating, inner hot
    {{"Q", 22200.56884439952},
     {"T_i_out", 68.74397154263045},
     {"T_o_out", 27.504018971579704},
     {"C_i", 1972.3270004585272},
     {"C_o", 2958.490500687791},
     {"C_r", 0.6666666666666666},
     {"NTU", 0.22496223188731043},
     {"effectiveness", 0.18760047428949259},
     {"UA", 443.6990840347546},
     {"T_bi", 74.37198577127113},
     {"T_bo", 23.75200948581925},
     {"dP_i", 1572.2152800788194},
     {"dP_o", 428.23111040932554},
     {"LMTD", 50.03519196505838},
     {"T_i_mid", 73.84598759523122},
     {"T_o_mid", 24.102674936512518}},
    // counterflow rating, annulus hot
    {{"Q", 22670.961031620667},
     {"T_i_out", 31.50479799475748},
     {"T_o_out", 72.33013467016168},
     {"C_i", 1970.5657623846496},
     {"C_o", 2955.8486435769746},
     {"C_r", 0.6666666666666665},
     {"NTU", 0.22832258561131036},
     {"effectiveness", 0.19174663324595806},
     {"UA", 449.9246699847862},
     {"T_bi", 25.752398997318405},
     {"T_bo", 76.16506733512107},
     {"dP_i", 1566.0903712535298},
     {"dP_o", 425.90754081863173},
     {"LMTD", 50.38834841482968},
     {"T_i_mid", 25.861836009199056},
     {"T_o_mid", 76.23802534296105}},
    // parallel rating, annulus hot
    {{"Q", 22451.84068350871},
     {"T_i_out", 31.393551088294842},
     {"T_o_out", 72.4042992744701},
     {"C_i", 1970.5744512415097},
     {"C_o", 2955.8616768622655},
     {"C_r", 0.6666666666666665},
     {"NTU", 0.22830622739460468},
     {"effectiveness", 0.18989251813824734},
     {"UA", 449.8944187631424},
     {"T_bi", 25.69677554410815},
     {"T_bo", 76.20214963726123},
     {"dP_i", 1566.1198410143393},
     {"dP_o", 425.9187069634528},
     {"LMTD", 49.904688182693405},
     {"T_i_mid", 26.23706733499896},
     {"T_o_mid", 75.8419551100007}},
    // counterflow rating, C_r = 1
    {{"Q", 42472.65647739752},
     {"T_i_out", 70.64941145409014},
     {"T_o_out", 29.35058854590985},
     {"C_i", 4542.244188038405},
     {"C_o", 4542.244188038407},
     {"C_r", 0.9999999999999996},
     {"NTU", 0.18461396248178433},
     {"effectiveness", 0.15584314243183092},
     {"UA", 838.561698113625},
     {"T_bi", 75.32470572704507},
     {"T_bo", 24.675294272954925},
     {"dP_i", 3065.7717650566246},
     {"dP_o", 1708.1696845742842},
     {"LMTD", 50.64941145409015},
     {"T_i_mid", 75.32470572704507},
     {"T_o_mid", 24.675294272954925}},
    // counterflow rating, C_r near 1
    {{"Q", 42472.65669657773},
     {"T_i_out", 70.64941140593129},
     {"T_o_out", 29.350588490173287},
     {"C_i", 4542.244188084488},
     {"C_o", 4542.24423855387},
     {"C_r", 0.9999999888888886},
     {"NTU", 0.18461396341880187},
     {"effectiveness", 0.15584314323447862},
     {"UA", 838.561702378295},
     {"T_bi", 75.32470570216998},
     {"T_bo", 24.675294245882306},
     {"dP_i", 3065.771765183277},
     {"dP_o", 1708.1697205982919},
     {"LMTD", 50.649411457879},
     {"T_i_mid", 75.32470570056807},
     {"T_o_mid", 24.675294242689073}},
    // counterflow rating, small C_r
    {{"Q", 1683.6192794303404},
     {"T_i_out", 79.62861306857369},
     {"T_o_out", 36.712411914184074},
     {"C_i", 4533.329358048208},
     {"C_o", 100.74065240107133},
     {"C_r", 0.022222222222222233},
     {"NTU", 0.32754845381130443},
     {"effectiveness", 0.2785401985697345},
     {"UA", 32.99744492991299},
     {"T_bi", 79.81430653429132},
     {"T_bo", 28.356205956890726},
     {"dP_i", 3046.399810848021},
     {"dP_o", 3.5750672140716846},
     {"LMTD", 51.02271654688326},
     {"T_i_mid", 79.82914283665951},
     {"T_o_mid", 29.02383956386211}},
    // counterflow rating, air with wall and fouling
    {{"Q", 110.87849111772707},
     {"T_i_out", 57.41367294816727},
     {"T_o_out", 33.9034995421153},
     {"C_i", 3.402607815890407},
     {"C_o", 7.974862068493144},
     {"C_r", 0.4266666666666665},
     {"NTU", 0.7064602424891143},
     {"effectiveness", 0.46551895788332476},
     {"UA", 2.403807142709293},
     {"T_bi", 73.70683647408049},
     {"T_bo", 26.95174977105899},
     {"dP_i", 180.60203928900563},
     {"dP_o", 39.29851997112678},
     {"LMTD", 46.126200870157035},
     {"T_i_mid", 72.0626179153134},
     {"T_o_mid", 26.250216519315682}},
    // counterflow inner outlet, inner hot
    {{"Q", 59212.574978544144},
     {"T_i_out", 50.0},
     {"T_o_out", 39.99999999999999},
     {"C_i", 1973.7524992848048},
     {"C_o", 2960.628748927208},
     {"C_r", 0.6666666666666665},
     {"NTU", 0.8630462173553427},
     {"effectiveness", 0.5},
     {"UA", 1703.4396285034047},
     {"T_bi", 65.0},
     {"T_bo", 30.0},
     {"dP_i", 6127.512827317033},
     {"dP_o", 1671.152135814393},
     {"LMTD", 34.76059496782207},
     {"T_i_mid", 63.92304845413264},
     {"T_o_mid", 29.28203230275509},
     {"L_i", 11.653622573745862},
     {"L_o", 11.653622573745862},
     {"sections", 4.0},
     {"T_i_out_sections", 49.49928611767691},
     {"T_o_out_sections", 40.33380925488206}},
    // parallel inner outlet, inner hot
    {{"Q", 29589.202968744667},
     {"T_i_out", 65.0},
     {"T_o_out", 30.0},
     {"C_i", 1972.6135312496444},
     {"C_o", 2958.920296874467},
     {"C_r", 0.6666666666666666},
     {"NTU", 0.3233979004396122},
     {"effectiveness", 0.25},
     {"UA", 637.9390743849044},
     {"T_bi", 72.5},
     {"T_bo", 25.0},
     {"dP_i", 2267.23461381171},
     {"dP_o", 617.6955646575769},
     {"LMTD", 46.38249036128463},
     {"T_i_mid", 71.49545416973504},
     {"T_o_mid", 25.66969722017664},
     {"L_i", 4.323368714162227},
     {"L_o", 4.323368714162227},
     {"sections", 2.0},
     {"T_i_out_sections", 61.07201815155112},
     {"T_o_out_sections", 32.61865456563258}},
    // counterflow annulus outlet, annulus hot
    {{"Q", 73819.27244602385},
     {"T_i_out", 57.5},
     {"T_o_out", 55.0},
     {"C_i", 1968.5139318939694},
     {"C_o", 2952.770897840954},
     {"C_r", 0.6666666666666666},
     {"NTU", 1.3254982568371179},
     {"effectiveness", 0.625},
     {"UA", 2609.261785285037},
     {"T_bi", 38.75},
     {"T_bo", 67.5},
     {"dP_i", 8904.084494852405},
     {"dP_o", 2417.40777284755},
     {"LMTD", 28.29124806959904},
     {"T_i_mid", 40.81270879758632},
     {"T_o_mid", 68.87513919839088},
     {"L_i", 17.13066833684209},
     {"L_o", 17.13066833684209},
     {"sections", 6.0},
     {"T_i_out_sections", 58.36816984225445},
     {"T_o_out_sections", 54.421220105163705}},
    // parallel annulus outlet, annulus hot
    {{"Q", 59073.3086013355},
     {"T_i_out", 50.0},
     {"T_o_out", 60.0},
     {"C_i", 1969.1102867111833},
     {"C_o", 2953.665430066775},
     {"C_r", 0.6666666666666666},
     {"NTU", 1.075055681536833},
     {"effectiveness", 0.5},
     {"UA", 2116.9032013014803},
     {"T_bi", 35.0},
     {"T_bo", 70.0},
     {"dP_i", 7264.899200390181},
     {"dP_o", 1973.333437845198},
     {"LMTD", 27.90553132756236},
     {"T_i_mid", 41.303061543300934},
     {"T_o_mid", 65.79795897113272},
     {"L_i", 13.959757143295086},
     {"L_o", 13.959757143295086},
     {"sections", 5.0},
     {"T_i_out_sections", 50.754744974884666},
     {"T_o_out_sections", 59.49683668341022}},
    // counterflow duty, annulus hot
    {{"Q", 60000.0},
     {"T_i_out", 50.47119244090011},
     {"T_o_out", 59.68587170606659},
     {"C_i", 1969.072924086315},
     {"C_o", 2953.609386129473},
     {"C_r", 0.6666666666666665},
     {"NTU", 0.8868868009573369},
     {"effectiveness", 0.5078532073483352},
     {"UA", 1746.3447864946208},
     {"T_bi", 35.23559622041336},
     {"T_bo", 69.84293585305775},
     {"dP_i", 5991.059256665123},
     {"dP_o", 1627.276026165882},
     {"LMTD", 34.35747652125213},
     {"T_i_mid", 36.35957124290433},
     {"T_o_mid", 70.59225253466948},
     {"L_i", 11.51292681407234},
     {"L_o", 11.51292681407234},
     {"sections", 4.0},
     {"T_i_out_sections", 51.19866101569067},
     {"T_o_out_sections", 59.20089265620623}},
    // parallel duty, inner hot
    {{"Q", 50000.0},
     {"T_i_out", 54.663017776814705},
     {"T_o_out", 36.89132148212353},
     {"C_i", 1973.3999716132785},
     {"C_o", 2960.099957419918},
     {"C_r", 0.6666666666666666},
     {"NTU", 0.7300424797631975},
     {"effectiveness", 0.42228303705308823},
     {"UA", 1440.6658088411814},
     {"T_bi", 67.3315088884066},
     {"T_bo", 28.445660741062262},
     {"dP_i", 5162.7595637382765},
     {"dP_o", 1407.5752225842953},
     {"LMTD", 34.70617522339769},
     {"T_i_mid", 63.592565936225135},
     {"T_o_mid", 30.93828937584991},
     {"L_i", 9.826937439341098},
     {"L_o", 9.826937439341098},
     {"sections", 4.0},
     {"T_i_out_sections", 52.167799318449305},
     {"T_o_out_sections", 38.554800454367125}},
    // counterflow inner outlet, C_r = 1
    {{"Q", 227112.20940192023},
     {"T_i_out", 30.0},
     {"T_o_out", 69.99999999999999},
     {"C_i", 4542.244188038405},
     {"C_o", 4542.244188038407},
     {"C_r", 0.9999999999999996},
     {"NTU", 4.999999999999995},
     {"effectiveness", 0.8333333333333334},
     {"UA", 22711.220940192},
     {"T_bi", 55.0},
     {"T_bo", 44.99999999999999},
     {"dP_i", 83031.95825069619},
     {"dP_o", 46263.285333654705},
     {"LMTD", 10.00000000000001},
     {"T_i_mid", 54.999999999999986},
     {"T_o_mid", 44.99999999999998},
     {"L_i", 81.25062589174435},
     {"L_o", 81.25062589174435},
     {"sections", 28.0},
     {"T_i_out_sections", 29.725748561075168},
     {"T_o_out_sections", 70.27425143892481}},
    // counterflow annulus outlet, C_r near 1
    {{"Q", 227112.21193999515},
     {"T_i_out", 29.999999444444434},
     {"T_o_out", 70.0},
     {"C_i", 4542.244188330523},
     {"C_o", 4542.2442387999035},
     {"C_r", 0.9999999888888887},
     {"NTU", 5.000000194444455},
     {"effectiveness", 0.8333333425925927},
     {"UA", 22711.221824866807},
     {"T_bi", 54.99999972222221},
     {"T_bo", 45.0},
     {"dP_i", 83031.96114997663},
     {"dP_o", 46263.287925985474},
     {"LMTD", 9.999999722222213},
     {"T_i_mid", 54.99999937499997},
     {"T_o_mid", 44.99999965277776},
     {"L_i", 81.25062871086494},
     {"L_o", 81.25062871086494},
     {"sections", 28.0},
     {"T_i_out_sections", 29.72574829294297},
     {"T_o_out_sections", 70.27425114845423}},
    // counterflow inner outlet, small C_r
    {{"Q", 4517.483788788313},
     {"T_i_out", 79.0},
     {"T_o_out", 64.99999999999999},
     {"C_i", 4517.483788788313},
     {"C_o", 100.38852863974031},
     {"C_r", 0.022222222222222227},
     {"NTU", 1.4006119528672247},
     {"effectiveness", 0.7499999999999998},
     {"UA", 140.605373143574},
     {"T_bi", 79.5},
     {"T_bo", 42.49999999999999},
     {"dP_i", 12711.955202251589},
     {"dP_o", 13.547084907007719},
     {"LMTD", 32.1288133432529},
     {"T_i_mid", 79.66479660087984},
     {"T_o_mid", 49.9158470395928},
     {"L_i", 12.645283543730793},
     {"L_o", 12.645283543730793},
     {"sections", 5.0},
     {"T_i_out_sections", 78.92393543822341},
     {"T_o_out_sections", 68.42290527994672}},
    // counterflow duty beyond the inlets' bound
    {{"Q", 82200.0},
     {"T_i_out", 15.191158789214525},
     {"T_o_out", 42.65177224993513},
     {"C_i", 1268.3454674440359},
     {"C_o", 2972.68468932196},
     {"C_r", 0.4266666666666665},
     {"NTU", 9.200470290406264},
     {"effectiveness", 0.9970590955505457},
     {"UA", 11669.374791190297},
     {"T_bi", 47.595579394503105},
     {"T_bo", 28.825886125012005},
     {"dP_i", 105327.80494600761},
     {"dP_o", 21784.83011420591},
     {"LMTD", 7.044079179122454},
     {"T_i_mid", 19.5181610648841},
     {"T_o_mid", 16.846187637619018},
     {"L_i", 147.43661049171675},
     {"L_o", 147.43661049171675},
     {"sections", 74.0},
     {"T_i_out_sections", 15.1873392073424},
     {"T_o_out_sections", 42.65340193820057}},
    // parallel duty beyond the inlets' bound
    {{"Q", 57700.0},
     {"T_i_out", 34.454440785173404},
     {"T_o_out", 34.432771931659346},
     {"C_i", 1266.86335604848},
     {"C_o", 2969.2109907386257},
     {"C_r", 0.4266666666666666},
     {"NTU", 5.6118691411160135},
     {"effectiveness", 0.7007009109973323},
     {"UA", 7109.471373819134},
     {"T_bi", 57.22722039257784},
     {"T_bo", 24.716385965833453},
     {"dP_i", 62811.501911995154},
     {"dP_o", 12958.067618887382},
     {"LMTD", 8.11593393743481},
     {"T_i_mid", 35.27111595492921},
     {"T_o_mid", 34.0843238592302},
     {"L_i", 88.52556607668372},
     {"L_o", 88.52556607668372},
     {"sections", 45.0},
     {"T_i_out_sections", 34.452544830109105},
     {"T_o_out_sections", 34.43358087248678}},
    // counterflow rating, typed Uo
    {{"Q", 6179.603119135959},
     {"T_i_out", 75.10955043140397},
     {"T_o_out", 17.0865918159343},
     {"C_i", 1263.6063479354184},
     {"C_o", 2961.577377973637},
     {"C_r", 0.4266666666666666},
     {"NTU", 0.07951843559837471},
     {"effectiveness", 0.075237685670708},
     {"UA", 100.48000000000002},
     {"T_bi", 77.55477521563544},
     {"T_bo", 16.043295907995542},
     {"dP_i", 1400.1896245155986},
     {"dP_o", 287.4072331196299},
     {"LMTD", 61.500827220700224},
     {"A_o", 0.15700000000000003},
     {"Ui", 800.0},
     {"Uo", 640.0},
     {"T_i_mid", 77.52690662469311},
     {"T_o_mid", 16.031405309136698}},
    // counterflow inner outlet, typed Uo
    {{"Q", 25296.77703773738},
     {"T_i_out", 60.0},
     {"T_o_out", 23.53333333333333},
     {"C_i", 1264.838851886869},
     {"C_o", 2964.4660591098504},
     {"C_r", 0.4266666666666665},
     {"NTU", 0.3959093089177754},
     {"effectiveness", 0.3076923076923077},
     {"UA", 500.7614757428828},
     {"T_bi", 70.0},
     {"T_bo", 19.266666666666666},
     {"dP_i", 7011.854088475439},
     {"dP_o", 1441.896998861626},
     {"LMTD", 50.51661971442482},
     {"A_o", 0.15700000000000003},
     {"Ui", 800.0},
     {"Uo", 640.0},
     {"T_i_mid", 69.43313833345508},
     {"T_o_mid", 19.024805688940827},
     {"L_i", 9.9673860617612},
     {"L_o", 9.9673860617612},
     {"sections", 5.0},
     {"T_i_out_sections", 59.949446371365156},
     {"T_o_out_sections", 23.554902881550863}},
};

// Rates or sizes one value case along the path the window's inputs take: field texts to inputs,
// then the exchange.
ExchangerResult run(const ValueCase& c) {
    return thermal::exchange(fixture::inputs(c.configuration, c.fluid, c.texts), c.exchanger);
}

} // namespace

// Each private slot is a QTest function; a slot ending in _data fills a table of rows, and the
// slot of the same name without the suffix runs once per row, reading its columns with QFETCH.
class TestExchanger : public QObject {
    Q_OBJECT
  private slots:
    void effectiveness_data();
    void effectiveness();
    void logMeanDifference_data();
    void logMeanDifference();
    void values_data();
    void values();
    void meansAreRoundTripTexts();
    void typedMeansAreNotRead();
    void targetAtItsInlet_data();
    void targetAtItsInlet();
    void failures_data();
    void failures();
    void copyTable();
    void profileTable();
    void randomCases();
    void randomWideCases();
    void outOfReach_data();
    void outOfReach();
    void mixedTemperatureAtEqualRates();
    void typedUo();
    void noNegativeZero_data();
    void noNegativeZero();
    void vanishingEndDifference_data();
    void vanishingEndDifference();
    void notes_data();
    void notes();
};

void TestExchanger::effectiveness_data() {
    QTest::addColumn<Arrangement>("arrangement");
    QTest::addColumn<double>("NTU");
    QTest::addColumn<double>("C_r");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("NTUOfTarget"); // NTU back from ε = 0.6 (counterflow), 0.3 (parallel)
    // Incropera's formulas in 60 digits, from tools/exchanger_values.py. The textbook form of
    // counterflow in doubles loses four digits at C_r = 1 − 1e-12.
    const struct {
        // Each row holds the arrangement, the forward inputs, the expected ε, and the NTU expected
        // back from the fixed target ε of its arrangement.
        Arrangement a;
        double NTU, C_r, epsilon, NTUBack;
    } rows[] = {
        {Arrangement::Counterflow, 0.25, 1.0, 0.2, 1.5},
        {Arrangement::Counterflow, 0.25, 1 - 1e-15, 0.2, 1.499999999999999},
        {Arrangement::Counterflow, 0.25, 1 - 1e-12, 0.20000000000002, 1.4999999999988751},
        {Arrangement::Counterflow, 0.25, 1 - 1e-8, 0.2000000002, 1.49999998875},
        {Arrangement::Counterflow, 0.25, 0.5, 0.21029578832876503, 1.1192315758708453},
        {Arrangement::Counterflow, 0.25, 0.0, 0.22119921692859512, 0.9162907318741551},
        {Arrangement::Counterflow, 3.0, 1.0, 0.75, 1.5},
        {Arrangement::Counterflow, 3.0, 1 - 1e-15, 0.7500000000000003, 1.499999999999999},
        {Arrangement::Counterflow, 3.0, 1 - 1e-12, 0.7500000000002812, 1.4999999999988751},
        {Arrangement::Counterflow, 3.0, 1 - 1e-8, 0.7500000028125, 1.49999998875},
        {Arrangement::Counterflow, 3.0, 0.5, 0.8744251519475006, 1.1192315758708453},
        {Arrangement::Counterflow, 3.0, 0.0, 0.950212931632136, 0.9162907318741551},
        {Arrangement::ParallelFlow, 0.25, 1.0, 0.1967346701436833, 0.45814536593707755},
        {Arrangement::ParallelFlow, 0.25, 1 - 1e-15, 0.19673467014368332, 0.4581453659370774},
        {Arrangement::ParallelFlow, 0.25, 1 - 1e-12, 0.19673467014370583, 0.4581453659369316},
        {Arrangement::ParallelFlow, 0.25, 1 - 1e-8, 0.19673467036919332, 0.45814536447780435},
        {Arrangement::ParallelFlow, 0.25, 0.5, 0.20847381413935187, 0.39855800050374696},
        {Arrangement::ParallelFlow, 0.25, 0.0, 0.22119921692859512, 0.3566749439387324},
        {Arrangement::ParallelFlow, 3.0, 1.0, 0.4987606239116668, 0.45814536593707755},
        {Arrangement::ParallelFlow, 3.0, 1 - 1e-12, 0.4987606239119125, 0.4581453659369316},
        {Arrangement::ParallelFlow, 3.0, 0.5, 0.6592606689745051, 0.39855800050374696},
        {Arrangement::ParallelFlow, 3.0, 0.0, 0.950212931632136, 0.3566749439387324},
    };
    // The row name prints 1 − C_r with %g, so C_r = 1 shows as "1-0", C_r = 0.5 as "1-0.5", and
    // the rows just below 1 as a small number near their gap.
    for (const auto& r : rows)
        QTest::addRow("%s NTU %g C_r 1-%g",
                      r.a == Arrangement::Counterflow ? "counter" : "parallel", r.NTU, 1 - r.C_r)
            << r.a << r.NTU << r.C_r << r.epsilon << r.NTUBack;
}

void TestExchanger::effectiveness() {
    QFETCH(Arrangement, arrangement);
    QFETCH(double, NTU);
    QFETCH(double, C_r);
    QFETCH(double, expected);
    QFETCH(double, NTUOfTarget);
    // The forward value is held to 1e-13 relative; every expected ε here is positive, so the bound
    // is too.
    const double epsilon = thermal::effectiveness(arrangement, NTU, C_r);
    QVERIFY2(std::abs(epsilon - expected) <= 1e-13 * expected,
             qPrintable(QString::number(epsilon, 'g', 17)));
    // Parallel flow cannot pass ε = 1/(1 + C_r), which is 0.5 at C_r = 1, so 0.6 would have no NTU
    // there; 0.3 stays reachable in every row.
    const double target = arrangement == Arrangement::Counterflow ? 0.6 : 0.3;
    const double back = thermal::transferUnits(arrangement, target, C_r);
    QVERIFY2(std::abs(back - NTUOfTarget) <= 1e-13 * NTUOfTarget,
             qPrintable(QString::number(back, 'g', 17)));
    // And the inverse of the forward: the NTU comes back.
    const double again = thermal::transferUnits(arrangement, epsilon, C_r);
    // The round trip is held to 1e-12, ten times looser than the one-way checks: where ε changes
    // slowly with NTU, as at NTU 3 and C_r 0 where dε/dNTU = e^(−3) ≈ 0.05, a tiny error in ε
    // becomes a larger one in NTU.
    QVERIFY2(std::abs(again - NTU) <= 1e-12 * NTU, qPrintable(QString::number(again, 'g', 17)));
}

// Equal differences give that difference; 60 and 30 give 30/ln 2 = 43.28; 1e-3 and 2e-3 give
// 1e-3/ln 2; 60 and 1e-6 give about 60/ln(6e7) = 3.35; the nearly equal pairs give their
// arithmetic mean, where the difference and the log of the ratio both come near zero.
void TestExchanger::logMeanDifference_data() {
    QTest::addColumn<double>("dT1");
    QTest::addColumn<double>("dT2");
    QTest::addColumn<double>("expected");
    QTest::newRow("equal") << 10.0 << 10.0 << 10.0;
    QTest::newRow("ratio 1 + 1e-13") << 10.0 << 10.000000000001 << 10.0000000000005;
    QTest::newRow("ratio 1 + 1e-9") << 10.0 << 10.00000001 << 10.000000005;
    QTest::newRow("ratio 2") << 60.0 << 30.0 << 43.2808512266689;
    QTest::newRow("one small") << 60.0 << 1e-6 << 3.350110796394629;
    QTest::newRow("reversed, small") << 1e-3 << 2e-3 << 0.0014426950408889634;
}

void TestExchanger::logMeanDifference() {
    QFETCH(double, dT1);
    QFETCH(double, dT2);
    QFETCH(double, expected);
    // Each pair is checked as given, swapped (the mean is symmetric) and with both signs flipped
    // (the mean of two negative differences is the negative of theirs), all to 1e-14 relative.
    QVERIFY(std::abs(thermal::logMeanDifference(dT1, dT2) - expected) <= 1e-14 * expected);
    QVERIFY(std::abs(thermal::logMeanDifference(dT2, dT1) - expected) <= 1e-14 * expected);
    QVERIFY(std::abs(thermal::logMeanDifference(-dT1, -dT2) + expected) <= 1e-14 * expected);
}

// One row per value case, carrying only its index into valueCases and expectedValues.
void TestExchanger::values_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(valueCases)); ++i)
        QTest::newRow(valueCases[i].name) << i;
}

void TestExchanger::values() {
    QFETCH(int, index);
    const ExchangerResult r = run(valueCases[index]);
    // The numbers are read back from the table's text rather than from the result's fields, so
    // formatting is checked along with calculation.
    const auto table = cells(thermal::exchangerTable(r));
    const Texts& texts = valueCases[index].texts;
    // T_i_mid and T_o_mid are not table rows: they come from the profile at half the inner length.
    const thermal::Profile::Point middle = r.profile.at(r.L_i / 2);
    for (const auto& [name, expected] : expectedValues[index]) {
        double value = 0;
        if (name == "T_i_mid")
            value = middle.T_i;
        else if (name == "T_o_mid")
            value = middle.T_o;
        else if (std::isnan(expected)) {
            // table.at throws if a quantity has no row at all, so a "none" entry requires the row
            // to exist with an empty cell.
            QVERIFY2(table.at(name).empty(), name.c_str());
            continue;
        } else
            value = thermal::readNumber(table.at(name));
        // The means settle to 1e-9 K in both calculations, which leaves them apart by less.
        QVERIFY2(near(value, expected, 1e-10), qPrintable(QStringLiteral("%1 = %2, expected %3")
                                                              .arg(QString::fromStdString(name))
                                                              .arg(value, 0, 'g', 17)
                                                              .arg(expected, 0, 'g', 17)));
    }
    // The lengths needed keep the typed ratio, and the pumping powers follow the pressure drops.
    if (thermal::isSizing(r.asked)) {
        // The ratio of needed lengths is compared with the typed L_o/L_i parsed by std::stod;
        // every value case types equal lengths, so this ratio is 1.
        QCOMPARE(r.L_o / r.L_i, std::stod(texts.at("L_o")) / std::stod(texts.at("L_i")));
        // Sections are the scale rounded up; in the expected values, "counterflow inner outlet,
        // inner hot" needs 11.654 m where 3 m is typed, 3.88 of them, hence 4, and the C_r = 1
        // sizing needs 81.25 m, 27.08 of them, hence 28.
        QCOMPARE(r.sections, std::ceil(r.scale));
    }
    // The "hot" cell names the stream with the higher inlet; every value case has unequal inlets,
    // so the empty cell of equal inlets does not arise here.
    QCOMPARE(table.at("hot"), std::string(r.T_i_in > r.T_o_in ? "inner" : "annulus"));
}

void TestExchanger::meansAreRoundTripTexts() {
    // The road at the bulk means is the road of the means typed as their shortest texts.
    const ValueCase& c = valueCases[0];
    const ExchangerResult r = run(c);
    // roundTripText gives the shortest text that reads back to the same double, so the road sees
    // exactly the means the exchange settled at, and Ui, Uo and R can be compared with QCOMPARE.
    const Texts typed = with(c.texts, {{"T_bi", thermal::roundTripText(r.T_bi)},
                                       {"T_bo", thermal::roundTripText(r.T_bo)}});
    const thermal::Road road = fixture::run(c.configuration, c.fluid, typed);
    QCOMPARE(road.Ui, r.Ui);
    QCOMPARE(road.Uo, r.Uo);
    // Without a typed Uo, UA is the reciprocal of the road's total resistance R.
    QCOMPARE(1 / road.R, r.UA);
    // And they are the bulk means of the exchange they give.
    QVERIFY(std::abs(r.T_bi - (r.T_i_in + r.T_i_out) / 2) < 1e-9);
    QVERIFY(std::abs(r.T_bo - (r.T_o_in + r.T_o_out) / 2) < 1e-9);
}

// The exchange finds its own bulk means from inlets and outlets, so the typed T_bi and T_bo are
// replaced by a non-number and an empty text: if they were parsed the call would throw, and if
// they were used Q would differ.
void TestExchanger::typedMeansAreNotRead() {
    const ValueCase& c = valueCases[0];
    const ExchangerResult typed = run(c);
    const Texts broken = with(c.texts, {{"T_bi", "abc"}, {"T_bo", ""}});
    const ExchangerResult r =
        thermal::exchange(fixture::inputs(c.configuration, c.fluid, broken), c.exchanger);
    QCOMPARE(r.Q, typed.Q);
    QCOMPARE(r.T_bi, typed.T_bi);
}

// Each row asks for no change, all with inlets 80 and 20: an inner outlet at its inlet 80, an
// annulus outlet at its inlet 20, or a duty of 0.
void TestExchanger::targetAtItsInlet_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("arrangement");
    QTest::newRow("inner outlet, counterflow")
        << QString::fromStdString(innerOutlet) << "80" << QString::fromStdString(counter);
    QTest::newRow("annulus outlet, parallel")
        << QString::fromStdString(annulusOutlet) << "20" << QString::fromStdString(parallel);
    QTest::newRow("duty 0") << QString::fromStdString(duty) << "0"
                            << QString::fromStdString(counter);
}

void TestExchanger::targetAtItsInlet() {
    QFETCH(QString, mode);
    QFETCH(QString, target);
    QFETCH(QString, arrangement);
    const ExchangerResult r =
        thermal::exchange(fixture::inputs(4, "Water", water),
                          exchanger(arrangement.toStdString(), "80", "20", mode.toStdString(),
                                    target.toUtf8().constData()));
    // No heat, no length and no sections; both outlets stay at their inlets.
    QCOMPARE(r.Q, 0.0);
    QCOMPARE(r.L_i, 0.0);
    QCOMPARE(r.L_o, 0.0);
    QCOMPARE(r.sections, 0.0);
    QCOMPARE(r.T_i_out, 80.0);
    QCOMPARE(r.T_o_out, 20.0);
    // LMTD is an empty optional when no heat flows, and its table cell is empty, while dP_i is
    // present and zero for a zero length.
    QVERIFY(!r.LMTD);
    QCOMPARE(*r.dP_i, 0.0);
    const auto table = cells(thermal::exchangerTable(r));
    QCOMPARE(table.at("LMTD"), std::string());
    // The outlet reached with whole sections is written as the inlet's own text, "80".
    QCOMPARE(table.at("T_i_out_sections"), std::string("80"));
    // Every row of the profile stands at the inlets.
    QCOMPARE(r.profile.at(0).T_o, 20.0);
    QCOMPARE(r.profile.at(r.L_i).T_i, 80.0);
}

void TestExchanger::failures_data() {
    QTest::addColumn<int>("configuration");
    QTest::addColumn<QString>("fluid");
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<ExchangerTexts>("exchanger");
    QTest::addColumn<QString>("message");
    QTest::addColumn<thermal::Marks>("fields");
    QTest::addColumn<QString>("ending"); // of the message, where its middle varies
    // Most failures mark only the target field; the others mark the fields or inputs their message
    // is about, and failures() compares these marks exactly.
    const thermal::Marks target = thermal::bit(ExchangerInput::Target);
    // Rows default to water, configuration 4 and an empty ending; endsWith of an empty string
    // always holds, so those rows check the message as a prefix only.
    const auto row = [&](const char* name, const ExchangerTexts& e, const char* message,
                         thermal::Marks fields, const Texts& texts = water, int configuration = 4) {
        QTest::newRow(name) << configuration << "Water" << texts << e << QString::fromUtf8(message)
                            << fields << QString();
    };
    // "8O" has a letter O in place of a zero, and the message quotes the text as typed.
    row("inner inlet not a number", exchanger(counter, "8O", "20"),
        "T_i,in: \"8O\" is not a number", thermal::bit(ExchangerInput::T_i_in));
    // A field of only spaces counts as empty rather than as a non-number.
    row("annulus inlet empty", exchanger(counter, "80", " "), "T_o,in: the field is empty",
        thermal::bit(ExchangerInput::T_o_in));
    row("target not a number", exchanger(counter, "80", "20", innerOutlet, "fifty"),
        "Target: \"fifty\" is not a number", target);
    // "inf" reads as a number, so the refusal comes from the finiteness rule and names the
    // question's quantity, T_i,out.
    row("target not finite", exchanger(counter, "80", "20", innerOutlet, "inf"),
        "Target T_i,out: the target must be a finite number, here inf", target);
    row("unknown arrangement", exchanger("Crossflow", "80", "20"),
        "Arrangement: \"Crossflow\" is neither \"Counterflow\" nor \"Parallel flow\"",
        thermal::bit(ExchangerInput::Arrangement));
    row("unknown question", exchanger(counter, "80", "20", "Length for a pressure drop", "1"),
        "Asked for: \"Length for a pressure drop\" is not a question the exchanger answers",
        thermal::bit(ExchangerInput::Mode));
    // C_i is the smaller rate here: the inner stream can come down to the annulus inlet.
    row("counterflow, beyond the other inlet", exchanger(counter, "80", "20", innerOutlet, "10"),
        "Target T_i,out: counterflow brings the inner stream at most to the annulus inlet, 20 °C",
        target);
    // The bound itself is refused too: in counterflow the smaller-rate stream reaches the other
    // inlet only with an endless exchanger.
    row("counterflow, at the other inlet", exchanger(counter, "80", "20", innerOutlet, "20"),
        "Target T_i,out: counterflow brings the inner stream at most to the annulus inlet, 20 °C",
        target);
    // The annulus, of the larger rate, takes at most 1/1.5 of the 60 K.
    row("counterflow, the larger rate's bound", exchanger(counter, "80", "20", annulusOutlet, "61"),
        "Target T_o,out: counterflow brings the annulus stream at most to 60 °C, where the inner "
        "stream, of the smaller heat-capacity rate, leaves at the annulus inlet, 20 °C",
        target);
    // With C_o = 1.5·C_i the mixed temperature is (80 + 1.5·20)/2.5 = 44 °C, so an inner outlet of
    // 40 lies beyond it; the message prints 44 without decimals.
    row("parallel, beyond the mixed temperature",
        exchanger(parallel, "80", "20", innerOutlet, "40"),
        "Target T_i,out: parallel flow brings the inner stream at most to the mixed temperature "
        "(C_i·T_i,in + C_o·T_o,in)/(C_i + C_o) = 44 °C",
        target);
    // Inlet 80 above 20 makes the inner stream the hot one, and 90 is above its own inlet.
    row("inner outlet above its hot inlet", exchanger(counter, "80", "20", innerOutlet, "90"),
        "Target T_i,out: the inner stream is the hot one: its outlet must lie below its inlet, 80 "
        "°C",
        target);
    row("annulus outlet below its cold inlet",
        exchanger(parallel, "80", "20", annulusOutlet, "19.5"),
        "Target T_o,out: the annulus stream is the cold one: its outlet must lie above its inlet, "
        "20 °C",
        target);
    // With the inlets swapped the annulus is hot at 80 °C, and the target 85 lies above it.
    row("annulus hot, outlet above its inlet", exchanger(counter, "20", "80", annulusOutlet, "85"),
        "Target T_o,out: the annulus stream is the hot one: its outlet must lie below its inlet, "
        "80 °C",
        target);
    row("negative duty", exchanger(counter, "80", "20", duty, "-5"),
        "Target Q: the duty is the heat from the hot stream to the cold one and cannot be "
        "negative, here -5 W",
        target);
    // "50" and "50.0" are compared as numbers, not as texts; the marks add the inlet inputs to the
    // target since the inlets are what make any target impossible.
    row("equal inlets", exchanger(counter, "50", "50.0", annulusOutlet, "50"),
        "Target T_o,out: no length gives it with equal inlets, T_i,in = T_o,in = 50 °C: no heat "
        "flows",
        target | thermal::inletInputs);
    // A zero duty is refused here though targetAtItsInlet accepts one, because with equal inlets
    // no target is met at all.
    row("equal inlets, duty", exchanger(parallel, "50", "50", duty, "0"),
        "Target Q: no length gives it with equal inlets, T_i,in = T_o,in = 50 °C: no heat flows",
        target | thermal::inletInputs);
    // A field of the main window: its own failure, as a press would give it.
    row("main window field", exchanger(counter, "80", "20"), "D₁: \"x\" is not a number",
        thermal::bit(Field::e1), with(water, {{"e1", "x"}}));
    // The properties at the means fail: the marks move from T_bi and T_bo to the inlets.
    row("a step fails", exchanger(counter, "-300", "-290"),
        "the mean temperature (T_bi + T_bo)/2 is below −273 °C", thermal::inletInputs);
    // Air near Re = 2300 in the inner tube: the means move it across the limit and back, and
    // Nu with them, so there is no fixed point.
    QTest::newRow("no fixed point")
        << 4 << "Air"
        << with(water, {{"L_i", "4"},
                        {"L_o", "4"},
                        {"v_i", "1.8"},
                        {"v_o", "1.5"},
                        {"e1", "26"},
                        {"e2", "59"}})
        << exchanger(counter, "-26", "132")
        << QString::fromUtf8("the bulk means did not settle in 100 steps: T_bi = ")
        << (thermal::inletInputs | thermal::bit(ExchangerInput::Target))
        << QStringLiteral(
               "still move by more than 1e-9 K; the flow changes regime from one step to the next");
    // A fouling of −1 in configuration 3 makes R negative, so UA = 1/R fails; its middle varies,
    // so only the prefix is compared, and the marks go to both fouling fields.
    row("negative UA", exchanger(counter, "80", "20"), "UA = 1/R is",
        thermal::bit(Field::e7) | thermal::bit(Field::e8), with(water, {{"e7", "-1"}, {"e8", "0"}}),
        3);
    // A length beyond the largest double: no exchange of it, nor sections of it.
    row("infinite length", exchanger(counter, "80", "20", innerOutlet, "60"),
        "L_i = inf m: a length must be a finite number", thermal::bit(Field::L_i),
        with(water, {{"L_i", "1e309"}}));
    // The typed-Uo rows mark only the typed Uo field, whatever question is asked.
    const thermal::Marks typedUo = thermal::bit(ExchangerInput::TypedUo);
    row("typed Uo not a number", exchanger(counter, "80", "20", rating, "", "U = 640"),
        "Typed Uo: \"U = 640\" is not a number", typedUo);
    row("typed Uo only spaces", exchanger(counter, "80", "20", rating, "", " "),
        "Typed Uo: the field is empty", typedUo);
    // "-640" reads as a number; the refusal is the rule that the coefficient be positive and
    // finite.
    row("typed Uo negative", exchanger(counter, "80", "20", rating, "", "-640"),
        "Typed Uo: the overall coefficient must be a positive finite number of W/(m²·K), here "
        "-640",
        typedUo);
    // The message echoes "0.0" as typed, not reformatted to 0, and a sizing question refuses it
    // the same way as a rating.
    row("typed Uo zero", exchanger(counter, "80", "20", innerOutlet, "60", "0.0"),
        "Typed Uo: the overall coefficient must be a positive finite number of W/(m²·K), here "
        "0.0",
        typedUo);
    // "1e400" reads as infinity, so unlike the rows above the message shows "inf" rather than the
    // typed text. A_o = 3.14·D₁·L_o in the next row: 3.14·0.025·(−3) = −0.2355 m², and 640 times
    // that is −150.72 W/K.
    row("typed Uo infinite", exchanger(counter, "80", "20", rating, "", "1e400"),
        "Typed Uo: the overall coefficient must be a positive finite number of W/(m²·K), here "
        "inf",
        typedUo);
    // A_o = 3.14·D₁·L_o with a negative L_o: the road goes on (1/R does not need A_o > 0 to be
    // a number), UA = Uo·A_o cannot.
    row("typed Uo on a negative area", exchanger(counter, "80", "20", rating, "", "640"),
        "UA = Uo·A_o is -150.72 W/K with A_o = -0.2355 m²: it must be a positive finite number",
        typedUo | thermal::bit(Field::L_o) | thermal::bit(Field::e1), with(water, {{"L_o", "-3"}}));
}

void TestExchanger::failures() {
    QFETCH(int, configuration);
    QFETCH(QString, fluid);
    QFETCH(Texts, texts);
    QFETCH(ExchangerTexts, exchanger);
    QFETCH(QString, message);
    QFETCH(thermal::Marks, fields);
    QFETCH(QString, ending);
    const thermal::InputTexts in =
        fixture::inputs(configuration, fluid.toUtf8().constData(), texts);
    try {
        thermal::exchange(in, exchanger);
        // Reaching this line means the exchange returned a result where the row expects a Failure.
        QFAIL("no failure");
    } catch (const thermal::Failure& failure) {
        // The message must start with the row's text and end with its ending; rows with an empty
        // ending test only the start.
        QVERIFY2(QString::fromUtf8(failure.what()).startsWith(message), failure.what());
        QVERIFY2(QString::fromUtf8(failure.what()).endsWith(ending), failure.what());
        QCOMPARE(failure.fields, fields);
        // The copy is its single line.
        QCOMPARE(thermal::exchangerCopyText(in, exchanger),
                 std::string("failure\t") + failure.what() + "\n");
        // The profile's text of a failing input is the same single failure line, not a header and
        // rows.
        QCOMPARE(thermal::exchangerProfileText(in, exchanger),
                 std::string("failure\t") + failure.what() + "\n");
    }
}

void TestExchanger::copyTable() {
    // Each row is reduced to name/unit from tab-separated columns 0 and 2; a unitless quantity
    // such as C_r shows as "C_r/".
    const auto names = [](const std::string& table) {
        QStringList out;
        for (const QString& line : QString::fromStdString(table).split('\n', Qt::SkipEmptyParts))
            out << line.section('\t', 0, 0) + '/' + line.section('\t', 2, 2);
        return out;
    };
    // The rating rows in order; comparing whole lists checks the order and that no row is added or
    // lost.
    const QStringList rated{"hot/",    "Q/W",         "T_i_out/°C",  "T_o_out/°C",     "C_i/W/K",
                            "C_o/W/K", "C_r/",        "NTU/",        "effectiveness/", "LMTD/K",
                            "UA/W/K",  "Ui/W/(m²·K)", "Uo/W/(m²·K)", "T_bi/°C",        "T_bo/°C",
                            "dP_i/Pa", "dP_o/Pa",     "P_i/W",       "P_o/W"};
    // A sizing has the rating rows and five more: the two lengths, the sections, and both outlets
    // with whole sections.
    const QStringList sized = rated + QStringList{"L_i/m", "L_o/m", "sections/",
                                                  "T_i_out_sections/°C", "T_o_out_sections/°C"};
    const ExchangerResult r = run(valueCases[0]);
    QCOMPARE(names(thermal::exchangerTable(r)), rated);
    // Case 8 is a counterflow inner-outlet sizing.
    QCOMPARE(names(thermal::exchangerTable(run(valueCases[8]))), sized);
    // A typed Uo adds the area it is taken on, after UA.
    QStringList typed = rated, typedSized = sized;
    // A_o goes right after UA in both lists.
    typed.insert(rated.indexOf("UA/W/K") + 1, "A_o/m²");
    typedSized.insert(sized.indexOf("UA/W/K") + 1, "A_o/m²");
    QCOMPARE(names(thermal::exchangerTable(run(valueCases[19]))), typed);
    QCOMPARE(names(thermal::exchangerTable(run(valueCases[20]))), typedSized);
    // Every number reads back as the result's own, to the bit.
    const auto table = cells(thermal::exchangerCopyText(
        fixture::inputs(4, "Water", valueCases[0].texts), valueCases[0].exchanger));
    // The copy text is built from inputs(4, "Water", …), the configuration and fluid of case 0, so
    // its numbers must read back as those of r.
    QCOMPARE(thermal::readNumber(table.at("Q")), r.Q);
    QCOMPARE(thermal::readNumber(table.at("T_o_out")), r.T_o_out);
    // P_i is optional and is dereferenced here; a water rating has one.
    QCOMPARE(thermal::readNumber(table.at("P_i")), *r.P_i);
    QCOMPARE(thermal::readNumber(table.at("Ui")), r.Ui);
    // Equal inlets: no hot stream and no LMTD, and nothing moves.
    const auto equal = cells(thermal::exchangerCopyText(fixture::inputs(4, "Water", water),
                                                        exchanger(counter, "40", "40")));
    // Q is written as "0" and the unchanged outlet as "40", with no decimals.
    QCOMPARE(equal.at("hot"), std::string());
    QCOMPARE(equal.at("LMTD"), std::string());
    QCOMPARE(equal.at("Q"), std::string("0"));
    QCOMPARE(equal.at("T_o_out"), std::string("40"));
}

void TestExchanger::profileTable() {
    for (const int index : {0, 9, 14}) { // counterflow, parallel, counterflow at C_r = 1
        const ExchangerResult r = run(valueCases[index]);
        const QStringList lines =
            QString::fromStdString(thermal::profileTable(r)).split('\n', Qt::SkipEmptyParts);
        // One header line plus profileRows data lines; SkipEmptyParts drops the empty part after
        // the final newline.
        QCOMPARE(lines.size(), thermal::profileRows + 1);
        QCOMPARE(lines.front(), QStringLiteral("x (m)\tT_i (°C)\tT_o (°C)"));
        // row(k) parses data row k, skipping the header, into x, T_i and T_o.
        const auto row = [&](int k) {
            const QStringList cell = lines[k + 1].split('\t');
            return std::array<double, 3>{thermal::readNumber(cell[0].toStdString()),
                                         thermal::readNumber(cell[1].toStdString()),
                                         thermal::readNumber(cell[2].toStdString())};
        };
        // Row 50 must lie at L_i·50/100 and the last row at L_i.
        const auto first = row(0), last = row(thermal::profileRows - 1), middle = row(50);
        QCOMPARE(first[0], 0.0);
        QCOMPARE(last[0], r.L_i);
        QCOMPARE(middle[0], r.L_i * 50 / 100);
        // The inner stream enters at x = 0 in both arrangements.
        QCOMPARE(first[1], r.T_i_in);
        const bool counterflow = r.arrangement == Arrangement::Counterflow;
        // In counterflow the annulus enters at x = L_i, so at x = 0 it is at its outlet; in
        // parallel flow both streams enter at x = 0.
        QVERIFY(std::abs(first[2] - (counterflow ? r.T_o_out : r.T_o_in)) < 1e-9);
        QVERIFY(std::abs(last[1] - r.T_i_out) < 1e-9);
        QVERIFY(std::abs(last[2] - (counterflow ? r.T_o_in : r.T_o_out)) < 1e-9);
        // Between its ends each stream moves one way only.
        for (int k = 1; k < thermal::profileRows; ++k)
            QVERIFY((row(k)[1] - row(k - 1)[1]) * (r.T_o_in - r.T_i_in) >= 0);
    }
    // The profile of no exchange yet (a window's before its first result), whose k is 0/0,
    // still gives its rows.
    QCOMPARE(
        QString::fromStdString(thermal::profileTable(ExchangerResult{})).count(QLatin1Char('\n')),
        thermal::profileRows + 1);
    // Counterflow at C_r = 1: straight lines, parallel to each other.
    const ExchangerResult r = run(valueCases[14]);
    // At C_r = 1 in counterflow both streams change by the same amount per metre, so T_i − T_o
    // keeps its value at x = 0 and each temperature runs linearly; x below is a fraction of L_i.
    const double gap0 = r.profile.at(0).T_i - r.profile.at(0).T_o;
    for (const double x : {0.25, 0.5, 0.75, 1.0}) {
        const auto p = r.profile.at(x * r.L_i);
        QVERIFY(std::abs((p.T_i - p.T_o) - gap0) < 1e-9);
        QVERIFY(std::abs(p.T_i - (r.T_i_in + x * (r.T_i_out - r.T_i_in))) < 1e-9);
    }
}

void TestExchanger::randomCases() {
    // Both arrangements, every question, either stream hot, rates from far apart to equal, both
    // fluids and all four forms. Targets are drawn inside what the exchanger can reach, so that
    // most cases calculate; the ones that fail must fail as a Failure.
    std::mt19937_64 random(20240611);
    // A fresh distribution per call draws one value from the shared engine, so the cases depend on
    // the order of the draws below.
    const auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    // Drawn values are typed as their shortest round-trip texts, so the text read is the double
    // drawn.
    const auto text = [](double x) { return thermal::roundTripText(x); };
    int calculated = 0;
    const int cases = 3000;
    // Each pass builds one random case; cases that cannot be set up or are refused are skipped
    // with continue.
    for (int n = 0; n < cases; ++n) {
        // Configuration 1 to 4 uniformly; the fluid comes from a second draw.
        const int configuration = 1 + int(random() % 4);
        const bool waterCase = random() % 2;
        // e3 is 5–30 % above e1 and e2 a further 1.2–3 times e3, so e1 < e3 < e2 in every draw.
        const double e1 = uniform(10, 40), e3 = e1 * uniform(1.05, 1.3), e2 = e3 * uniform(1.2, 3);
        Texts texts{{"L_i", text(uniform(0.5, 10))},
                    {"L_o", text(uniform(0.5, 10))},
                    {"e_i", text(uniform(0, 0.1))},
                    {"e_o", text(uniform(0, 0.1))},
                    {"v_i", text(uniform(0.02, waterCase ? 3 : 30))},
                    {"v_o", text(uniform(0.02, waterCase ? 3 : 30))},
                    {"e1", text(e1)},
                    {"e2", text(e2)},
                    {"e3", text(e3)},
                    {"e7", text(uniform(0, 0.0005))},
                    {"e8", text(uniform(0, 0.0005))}};
        // The inlets are drawn independently from 5 to 95 °C, either one the hotter.
        const double T_i = uniform(5, 95), T_o = uniform(5, 95);
        const Arrangement arrangement =
            random() % 2 ? Arrangement::Counterflow : Arrangement::ParallelFlow;
        // An index into askedTexts: 0 rating, 1 inner outlet, 2 annulus outlet, 3 duty.
        const int asked = int(random() % 4);
        const thermal::InputTexts in =
            fixture::inputs(configuration, waterCase ? "Water" : "Air", texts);
        // A target part of the way to its bound, as a rating of the typed lengths sees the
        // bound: the sizing's own means move it a little.
        double target = 0;
        // A sizing's target comes from the rates of a rating at the typed lengths; that rating
        // always uses counterflow, and only its C_i and C_o are kept.
        if (asked != 0) {
            ExchangerResult rated;
            try {
                rated = thermal::exchange(in, {std::string(thermal::arrangementTexts[0]), text(T_i),
                                               text(T_o), rating, ""});
            } catch (const thermal::Failure&) {
                // A case whose rating fails is skipped uncounted, so it weighs against the 80 %
                // check at the end.
                continue;
            }
            const double C_min = std::min(rated.C_i, rated.C_o);
            // The largest duty at these rates is C_min·|ΔT| in counterflow and that over 1 + C_r
            // in parallel flow: with C_i = 1000, C_o = 1500 W/K and 60 K, 60000 W and 60000/(1 +
            // 2/3) = 36000 W.
            const double Q_max = C_min * std::abs(T_i - T_o) /
                                 (arrangement == Arrangement::Counterflow
                                      ? 1
                                      : 1 + C_min / std::max(rated.C_i, rated.C_o));
            // At most 90 % of the bound, leaving room for the sizing's own means to move it.
            const double fraction = uniform(0, 0.9);
            const double sign = T_i > T_o ? 1 : -1;
            // An outlet target moves its stream toward the other: inner hot at 80 °C with C_i =
            // 1000 W/K, Q_max = 60000 W and fraction 0.5 gives 80 − 30 = 50 °C; a duty target is
            // the fraction of Q_max itself.
            if (asked == 1)
                target = T_i - sign * fraction * Q_max / rated.C_i;
            else if (asked == 2)
                target = T_o + sign * fraction * Q_max / rated.C_o;
            else
                target = fraction * Q_max;
        }
        // Unlike the rating above, the case runs in its own arrangement.
        ExchangerTexts e{
            std::string(thermal::arrangementTexts[arrangement == Arrangement::Counterflow ? 0 : 1]),
            text(T_i), text(T_o), std::string(thermal::askedTexts[asked]), text(target)};
        ExchangerResult r;
        try {
            r = thermal::exchange(in, e);
        } catch (const thermal::Failure&) {
            continue;
        }
        ++calculated;
        const QByteArray where = QStringLiteral("case %1").arg(n).toUtf8();
        QVERIFY2(r.Q >= 0, where);
        const bool innerHot = T_i > T_o;
        // The energy balance: what the hot stream gives the cold one takes.
        const double hotLoss = innerHot ? r.C_i * (T_i - r.T_i_out) : r.C_o * (T_o - r.T_o_out);
        const double coldGain = innerHot ? r.C_o * (r.T_o_out - T_o) : r.C_i * (r.T_i_out - T_i);
        const double scaleQ = std::max(r.Q, 1e-6);
        // The tolerance is 1e-9 of Q, floored at 1e-6 W so a zero duty keeps a margin, plus 1e-12
        // of C·|T| for the rounding in differences of large temperatures.
        QVERIFY2(std::abs(hotLoss - r.Q) <= 1e-9 * scaleQ + 1e-12 * r.C_i * std::abs(T_i), where);
        QVERIFY2(std::abs(coldGain - r.Q) <= 1e-9 * scaleQ + 1e-12 * r.C_o * std::abs(T_o), where);
        // Q = UA·LMTD.
        if (r.Q > 0) {
            // A positive duty must come with an LMTD, and UA·LMTD must match Q to 1e-9 relative.
            QVERIFY2(r.LMTD, where);
            QVERIFY2(std::abs(r.UA * *r.LMTD - r.Q) <= 1e-9 * r.Q,
                     where + QByteArray(" UA·LMTD ") + QByteArray::number(r.UA * *r.LMTD, 'g', 17) +
                         " Q " + QByteArray::number(r.Q, 'g', 17));
        }
        // The ends of the profile are the inlets and outlets.
        const auto start = r.profile.at(0), end = r.profile.at(r.L_i);
        const bool counterflow = arrangement == Arrangement::Counterflow;
        QVERIFY2(std::abs(start.T_i - T_i) <= 1e-9, where);
        QVERIFY2(std::abs(end.T_i - r.T_i_out) <= 1e-9, where);
        // In counterflow the annulus inlet is at x = L_i and its outlet at x = 0; in parallel flow
        // the other way round.
        QVERIFY2(std::abs((counterflow ? end : start).T_o - T_o) <= 1e-9, where);
        QVERIFY2(std::abs((counterflow ? start : end).T_o - r.T_o_out) <= 1e-9, where);
        // A sizing meets its target.
        if (asked == 1) QCOMPARE(r.T_i_out, target);
        // Outlet targets are compared with QCOMPARE, and the duty target within 1e-12 relative.
        if (asked == 2) QCOMPARE(r.T_o_out, target);
        if (asked == 3) QVERIFY2(std::abs(r.Q - target) <= 1e-12 * target, where);
        if (asked != 0) {
            // Whole sections give at least the length needed, so they go at least as far.
            const double reached = std::abs(r.T_i_out_sections - T_i);
            // Whole sections are at least the needed length, so T_i_out_sections lies at least as
            // far from the inlet as T_i_out, within 1e-9 relative plus 1e-9 K.
            QVERIFY2(reached >= std::abs(r.T_i_out - T_i) * (1 - 1e-9) - 1e-9, where);
        }
    }
    // Most cases calculate: the test is not passing by skipping them.
    QVERIFY2(calculated > cases * 8 / 10, qPrintable(QString::number(calculated)));
}

void TestExchanger::outOfReach_data() {
    QTest::addColumn<ExchangerTexts>("exchanger");
    QTest::addColumn<QString>("message"); // empty: the target is reached
    // The README's case settles at means whose largest duties are, from
    // tools/exchanger_values.py, 82443.40032231262 W in counterflow (the annulus then leaves at
    // 42.73333 °C) and 57719.29557850213 W in parallel flow (both at 34.43925 °C).
    QTest::newRow("counterflow duty just below the bound")
        << exchanger(counter, "80", "15", duty, "82443.4") << QString();
    // The bound 82443.40032 W lies between 82443.4 and 82443.401, so the row below it calculates
    // and this one is refused, with the bound printed in six digits.
    QTest::newRow("counterflow duty just above the bound")
        << exchanger(counter, "80", "15", duty, "82443.401")
        << QStringLiteral("Target Q: the largest possible duty is 82443.4 W (counterflow: "
                          "C_min·(T_hot,in − T_cold,in)); 82443.401 W is at or above it");
    // The spaces around the typed duty are dropped in the echo.
    QTest::newRow("a duty echoed as typed")
        << exchanger(counter, "80", "15", duty, " 200000 ")
        << QStringLiteral("Target Q: the largest possible duty is 82443.4 W (counterflow: "
                          "C_min·(T_hot,in − T_cold,in)); 200000 W is at or above it");
    // 57719.29 lies below the bound 57719.2956 and calculates.
    QTest::newRow("parallel duty just below the bound")
        << exchanger(parallel, "80", "15", duty, "57719.29") << QString();
    // Six digits to the nearest would read 57719.3, above the target refused: the bound is
    // rounded towards it.
    QTest::newRow("parallel duty between the bound and its six digits")
        << exchanger(parallel, "80", "15", duty, "57719.296")
        << QStringLiteral("Target Q: the largest possible duty is 57719.2 W (parallel flow: both "
                          "streams at the mixed temperature 34.4393 °C); 57719.296 W is at or "
                          "above it");
    // At 57719.3 the nearest six digits no longer exceed the target, so the bound prints as
    // 57719.3; in both parallel refusals the printed bound is not above the refused target.
    QTest::newRow("parallel duty at the bound's six digits")
        << exchanger(parallel, "80", "15", duty, "57719.3")
        << QStringLiteral("Target Q: the largest possible duty is 57719.3 W (parallel flow: both "
                          "streams at the mixed temperature 34.4393 °C); 57719.3 W is at or "
                          "above it");
    // 42.733 lies below the bound 42.73333 and is reached; 42.734 in the next row lies above it.
    QTest::newRow("counterflow annulus outlet just below the bound")
        << exchanger(counter, "80", "15", annulusOutlet, "42.733") << QString();
    QTest::newRow("counterflow annulus outlet just above the bound")
        << exchanger(counter, "80", "15", annulusOutlet, "42.734")
        << QStringLiteral("Target T_o,out: counterflow brings the annulus stream at most to "
                          "42.7333 °C, where the inner stream, of the smaller heat-capacity rate, "
                          "leaves at the annulus inlet, 15 °C");
    // The hot inner stream can come down only to the mixed 34.43925 °C, so 34.44 lies just above
    // it and calculates, while 34.4392 lies below and is refused; the message prints 34.4393.
    QTest::newRow("parallel inner outlet just above the mixed temperature")
        << exchanger(parallel, "80", "15", innerOutlet, "34.44") << QString();
    QTest::newRow("parallel inner outlet just below the mixed temperature")
        << exchanger(parallel, "80", "15", innerOutlet, "34.4392")
        << QStringLiteral("Target T_i,out: parallel flow brings the inner stream at most to the "
                          "mixed temperature (C_i·T_i,in + C_o·T_o,in)/(C_i + C_o) = 34.4393 °C");
}

void TestExchanger::outOfReach() {
    // What is refused is what no length reaches at the means the exchange settles at, and the
    // bound is stated there, in six significant digits.
    QFETCH(ExchangerTexts, exchanger);
    QFETCH(QString, message);
    // Configuration 1 with the README texts, the case whose bounds these rows were built from.
    const thermal::InputTexts in = fixture::inputs(1, "Water", readme);
    try {
        const ExchangerResult r = thermal::exchange(in, exchanger);
        // An empty message means the row expects a result; a row expecting a refusal fails here if
        // it calculates.
        QVERIFY2(message.isEmpty(), "calculated");
        // Reached, with a length a rating of which gives the target back.
        QVERIFY(std::isfinite(r.L_i) && r.L_i > 0);
        // The needed length, typed as text into both lengths, is rated with the row's arrangement
        // and inlets; its duty must match the sizing's to 1e-8 relative, so the length really
        // reaches the target.
        const std::string L = thermal::roundTripText(r.L_i);
        const ExchangerResult rated = thermal::exchange(
            fixture::inputs(1, "Water", with(readme, {{"L_i", L}, {"L_o", L}})),
            {exchanger.arrangement, exchanger.T_i_in, exchanger.T_o_in, rating, ""});
        QVERIFY(near(rated.Q, r.Q, 1e-8));
    } catch (const thermal::Failure& failure) {
        QCOMPARE(QString::fromUtf8(failure.what()), message);
        // Refusals of reach mark only the target field.
        QCOMPARE(failure.fields, thermal::bit(ExchangerInput::Target));
    }
}

void TestExchanger::mixedTemperatureAtEqualRates() {
    // Four times the tube's flow area in the annulus and an eighth of its velocity... as
    // doubles: A_c,o = 8·A_c,i to the bit with D₂ = 3·D₁ here, and v_i = 8·v_o, so C_i = C_o.
    const Texts equal = with(water, {{"e1", "20"}, {"e2", "60"}, {"v_i", "2"}, {"v_o", "0.25"}});
    const thermal::InputTexts in = fixture::inputs(4, "Water", equal);
    const ExchangerResult rated = thermal::exchange(in, exchanger(parallel, "80", "20"));
    // The flow areas and velocities are set so that C_r comes out as 1.0 under QCOMPARE.
    QCOMPARE(rated.C_r, 1.0);
    // Parallel flow reaches the mixed temperature, 50 °C, only with an endless exchanger: at it
    // ε·(1 + C_r) is 1 exactly, and its NTU would be infinite.
    for (const std::string& mode : {innerOutlet, annulusOutlet}) {
        const std::string word = mode == innerOutlet ? "inner" : "annulus";
        try {
            const ExchangerResult r =
                thermal::exchange(in, exchanger(parallel, "80", "20", mode, "50"));
            QFAIL(qPrintable(QStringLiteral("calculated NTU %1").arg(r.NTU)));
        } catch (const thermal::Failure& failure) {
            // At equal rates the mixed temperature is (80 + 20)/2 = 50 °C, the value the message
            // prints.
            QCOMPARE(QString::fromUtf8(failure.what()),
                     QString::fromStdString(
                         std::string(mode == innerOutlet ? "Target T_i,out" : "Target T_o,out") +
                         ": parallel flow brings the " + word +
                         " stream at most to the mixed temperature (C_i·T_i,in + "
                         "C_o·T_o,in)/(C_i + C_o) = 50 °C"));
        }
    }
    // Just above 50 °C the sizing calculates: at C_r = 1, ε = 29.999/60, and ε = (1 −
    // e^(−2·NTU))/2 gives 2·NTU = ln(1/(1 − 2ε)) = ln 30000 ≈ 10.3, NTU about 5.15.
    const ExchangerResult near50 =
        thermal::exchange(in, exchanger(parallel, "80", "20", innerOutlet, "50.001"));
    QVERIFY(std::isfinite(near50.NTU) && near50.NTU > 5);
}

void TestExchanger::typedUo() {
    const thermal::InputTexts in = fixture::inputs(1, "Water", readme);
    // A rating of the README case with no typed Uo, the reference for the typed runs below.
    const ExchangerResult calculated = thermal::exchange(in, exchanger(counter, "80", "15"));
    // typedUo is false when nothing is typed.
    QVERIFY(!calculated.typedUo);
    // Typing the Uo the exchange calculates gives the same exchange, to rounding.
    const ExchangerResult typed =
        thermal::exchange(in, exchanger(counter, "80", "15", rating, "",
                                        thermal::roundTripText(calculated.Uo).c_str()));
    QVERIFY(typed.typedUo);
    // findQuantity's result is dereferenced at once, so a quantity named "UA" must exist.
    const thermal::ExchangerQuantity& UA = *thermal::findQuantity("UA");
    // UA's caption names its source: 1/R when calculated, Uo·A_o when typed.
    QCOMPARE(thermal::captionOf(UA, calculated), "UA = 1/R");
    QCOMPARE(thermal::captionOf(UA, typed), "UA = Uo·A_o");
    // Typing back the calculated Uo reproduces Q, UA and Ui to 1e-12 relative.
    QVERIFY(near(typed.Q, calculated.Q, 1e-12));
    QVERIFY(near(typed.UA, calculated.UA, 1e-12));
    QVERIFY(near(typed.Ui, calculated.Ui, 1e-12));
    // The area a typed Uo is taken on is the road's outer area.
    QCOMPARE(typed.A_o, calculated.road.Ao);
    // The rates, the means and the pressure drops are found as without a typed Uo: a much
    // higher one moves them only through the outlets.
    const ExchangerResult high =
        thermal::exchange(in, exchanger(counter, "80", "15", rating, "", "1e5"));
    // A typed Uo of 1e5 gives UA = 1e5·A_o; with A_o = 0.157 m² for these texts, from the expected
    // values, that is 15700 W/K.
    QCOMPARE(high.UA, 1e5 * high.A_o);
    // So large a UA drives ε above 0.99, and the means still settle at the inlet–outlet midpoints.
    QVERIFY(high.effectiveness > 0.99);
    QVERIFY(std::abs(high.T_bi - (high.T_i_in + high.T_i_out) / 2) < 1e-9);
    QVERIFY(std::abs(high.T_bo - (high.T_o_in + high.T_o_out) / 2) < 1e-9);
    // Typing Uo needs no positive UA = 1/R: fouling negative enough to make R negative.
    const thermal::InputTexts fouled =
        fixture::inputs(3, "Water", with(water, {{"e7", "-1"}, {"e8", "0"}}));
    const ExchangerResult given =
        thermal::exchange(fouled, exchanger(counter, "80", "20", rating, "", "640"));
    // The typed value becomes the result's Uo, and heat flows though R is negative.
    QCOMPARE(given.Uo, 640.0);
    QVERIFY(given.Q > 0);
}

// Each row reaches a zero duty with −0 somewhere in its texts: a duty of −0, an outlet of −0 at an
// inlet of −0, equal inlets of −0, and an annulus outlet of 0 at an annulus inlet of −0, which are
// equal as doubles.
void TestExchanger::noNegativeZero_data() {
    QTest::addColumn<ExchangerTexts>("exchanger");
    QTest::newRow("a duty of -0") << exchanger(counter, "80", "20", duty, "-0");
    QTest::newRow("an outlet of -0 at an inlet of -0")
        << exchanger(parallel, "-0", "20", innerOutlet, "-0");
    QTest::newRow("equal inlets of -0") << exchanger(counter, "-0", "-0");
    QTest::newRow("an annulus inlet of -0") << exchanger(counter, "20", "-0", annulusOutlet, "0");
}

void TestExchanger::noNegativeZero() {
    // A zero duty needs no length: 0, never -0, in every copied number.
    QFETCH(ExchangerTexts, exchanger);
    const thermal::InputTexts in = fixture::inputs(4, "Water", water);
    const ExchangerResult r = thermal::exchange(in, exchanger);
    // A comparison with 0.0 also accepts −0, so signbit is checked on its own.
    QCOMPARE(r.Q, 0.0);
    QVERIFY(!std::signbit(r.Q));
    // Every cell of both tables, split at newlines and tabs, must differ from "-0".
    for (const std::string& table : {thermal::exchangerTable(r), thermal::profileTable(r)})
        for (const QString& line : QString::fromStdString(table).split('\n', Qt::SkipEmptyParts))
            for (const QString& cell : line.split('\t'))
                QVERIFY2(cell != QLatin1String("-0"), qPrintable(line));
    // Each quantity's shown value is checked as well, one by one from the list of all quantities.
    for (const thermal::ExchangerQuantity& q : thermal::exchangerQuantities)
        QVERIFY2(thermal::shownValue(q, r) != "-0", q.name.data());
}

void TestExchanger::vanishingEndDifference_data() {
    QTest::addColumn<Arrangement>("arrangement");
    QTest::addColumn<QString>("v_o");
    // Air in a thin pipe, its annulus flow so slow that C_o is about C_i/200: one end's
    // difference is some e^(−900) of the other's in counterflow, e^(−4500) in parallel flow.
    QTest::newRow("counterflow") << Arrangement::Counterflow << "0.01";
    QTest::newRow("parallel flow") << Arrangement::ParallelFlow << "0.002";
}

void TestExchanger::vanishingEndDifference() {
    QFETCH(Arrangement, arrangement);
    QFETCH(QString, v_o);
    const Texts slow{{"L_i", "1"},   {"L_o", "1"},   {"e_i", "0.05"}, {"e_o", "0.05"},
                     {"T_bi", "60"}, {"T_bo", "20"}, {"v_i", "1"},    {"v_o", v_o.toStdString()},
                     {"e1", "8"},    {"e2", "10"}};
    const bool counterflow = arrangement == Arrangement::Counterflow;
    const ExchangerResult r = thermal::exchange(
        fixture::inputs(4, "Air", slow), exchanger(counterflow ? counter : parallel, "80", "15"));
    QVERIFY(r.Q > 0);
    QVERIFY(r.LMTD && std::isfinite(*r.LMTD) && *r.LMTD > 0);
    // UA·LMTD must match Q to 1e-13 relative even here.
    QVERIFY2(std::abs(r.UA * *r.LMTD - r.Q) <= 1e-13 * r.Q, qPrintable(QString::number(*r.LMTD)));
    // ΔT_big/ΔT_small = e^|k| with k = UA·(1/C_i ∓ 1/C_o), so LMTD = (ΔT_big − ΔT_small)/|k|,
    // whatever the small one is.
    const double k = r.UA * std::abs(1 / r.C_i + (counterflow ? -1 : 1) / r.C_o);
    const double atInlet = counterflow ? r.T_i_in - r.T_o_out : r.T_i_in - r.T_o_in;
    const double atOutlet = counterflow ? r.T_i_out - r.T_o_in : r.T_i_out - r.T_o_out;
    // With k above 800, e^(−k) is below the smallest positive double, about e^(−745), so the small
    // end difference vanishes next to the large one; the check below shows LMTD still equals their
    // difference over k.
    QVERIFY(k > 800);
    QVERIFY(near(*r.LMTD, std::abs(atInlet - atOutlet) / k, 1e-12));
    // The profile: finite, from its inlets to its outlets.
    const QStringList lines =
        QString::fromStdString(thermal::profileTable(r)).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), thermal::profileRows + 1);
    // Every cell of every data row must read as a finite number.
    for (int k = 1; k < lines.size(); ++k)
        for (const QString& cell : lines[k].split('\t'))
            QVERIFY2(std::isfinite(thermal::readNumber(cell.toStdString())), qPrintable(lines[k]));
    // The ends hold too: the inner outlet at x = L_i, the annulus inlet and outlet at the ends its
    // arrangement puts them.
    QVERIFY(std::abs(r.profile.at(r.L_i).T_i - r.T_i_out) < 1e-9);
    QVERIFY(std::abs(r.profile.at(counterflow ? r.L_i : 0).T_o - r.T_o_in) < 1e-9);
    QVERIFY(std::abs(r.profile.at(counterflow ? 0 : r.L_i).T_o - r.T_o_out) < 1e-9);
}

void TestExchanger::notes_data() {
    QTest::addColumn<int>("configuration");
    QTest::addColumn<QString>("fluid");
    QTest::addColumn<Texts>("texts");
    QTest::addColumn<ExchangerTexts>("exchanger");
    QTest::addColumn<QStringList>("named"); // in the fluid's note; none expected where empty
    QTest::addColumn<QStringList>("unnamed");
    QTest::addColumn<QString>("says");
    // The annulus enters at 160 °C; the note names its inlet, mean and outlet, matched as prefixes
    // of their texts, and none of the inner stream's temperatures nor the film temperature.
    QTest::newRow("an annulus at 160 °C in")
        << 4 << "Water" << water << exchanger(counter, "20", "160")
        << QStringList{"T_o,in = 160 °C", "T_bo = 14", "T_o,out = 13"}
        << QStringList{"T_i,in", "T_bi", "T_i,out", "T_film"}
        << "are above water's boiling point at 1 atm.";
    // An inner stream from 150 °C to 60 °C has T_bi = (150 + 60)/2 = 105 °C, named with its inlet;
    // the other temperatures stay below boiling and are not named.
    QTest::newRow("an inlet of 150 °C")
        << 4 << "Water" << water << exchanger(counter, "150", "20", innerOutlet, "60")
        << QStringList{"T_i,in = 150 °C", "T_bi = 105 °C"}
        << QStringList{"T_i,out", "T_o,in", "T_bo", "T_o,out", "T_film"}
        << "are above water's boiling point at 1 atm.";
    // Air at −250 and −240 °C lies below the fitted range; all six temperatures are named, and the
    // note states the range.
    QTest::newRow("air at -250 °C")
        << 4 << "Air" << with(water, {{"v_i", "10"}, {"v_o", "5"}})
        << exchanger(counter, "-250", "-240")
        << QStringList{"T_i,in = -250 °C",
                       "T_bi = -24",
                       "T_i,out = -24",
                       "T_o,in = -240 °C",
                       "T_o,out = -24",
                       "T_film = -24",
                       "The air properties are fitted for about −20 to 200 °C"}
        << QStringList{} << "are below that range.";
    // A case within the fit gives no fluid-temperature note.
    QTest::newRow("within the fit") << 4 << "Water" << water << exchanger(counter, "80", "20")
                                    << QStringList{} << QStringList{} << QString();
}

void TestExchanger::notes() {
    QFETCH(int, configuration);
    QFETCH(QString, fluid);
    QFETCH(Texts, texts);
    QFETCH(ExchangerTexts, exchanger);
    QFETCH(QStringList, named);
    QFETCH(QStringList, unnamed);
    QFETCH(QString, says);
    const ExchangerResult r = thermal::exchange(
        fixture::inputs(configuration, fluid.toUtf8().constData(), texts), exchanger);
    QStringList found;
    // Only notes of the fluid-temperature kind are gathered; other notes are ignored.
    for (const thermal::Note& note : thermal::exchangerNotes(r))
        if (note.kind == thermal::NoteKind::FluidTemperature)
            found << QString::fromStdString(note.text);
    // At most one such note, and none exactly when the row names nothing.
    QCOMPARE(found.size(), named.isEmpty() ? 0 : 1);
    // found[0] is only reached when named is non-empty, after the size check has required one
    // note.
    for (const QString& name : named)
        QVERIFY2(found[0].contains(name), qPrintable(found[0]));
    if (named.isEmpty()) return;
    // The ending is checked only when a note is expected.
    QVERIFY2(found[0].endsWith(says), qPrintable(found[0]));
    for (const QString& name : unnamed)
        QVERIFY2(!found[0].contains(name), qPrintable(found[0]));
}

void TestExchanger::randomWideCases() {
    // Over the whole range the inputs can take, lengths from 1 cm to 300 m, velocities from
    // 1 mm/s, rates up to thousands of times apart, a typed Uo in some, targets up to beyond
    // what can be reached: every exchange that calculates is finite, without −0, keeps
    // Q = UA·LMTD to rounding, the energy balance and the ends of its profile. Those that do not
    // calculate fail as a Failure.
    std::mt19937_64 random(20261217);
    const auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    // Draws log-uniformly between its bounds, so each decade is equally likely: spread(0.01, 300)
    // gives as many lengths from 1 to 10 cm as from 10 to 100 m.
    const auto spread = [&](double lo, double hi) {
        return std::exp(uniform(std::log(lo), std::log(hi)));
    };
    const auto text = [](double x) { return thermal::roundTripText(x); };
    // Counters for the final check: cases calculated, sizings among them, refusals, and cases with
    // |k| above 700.
    int calculated = 0, sized = 0, refused = 0, extreme = 0;
    double worst = 0; // of |UA·LMTD − Q|/Q
    const int cases = 20000;
    for (int n = 0; n < cases; ++n) {
        const int configuration = 1 + int(random() % 4);
        const bool waterCase = random() % 2;
        // e3 is 1–50 % above e1 and e2 1.05–4 times e3, so e1 < e3 < e2 in every draw.
        const double e1 = spread(2, 200), e3 = e1 * uniform(1.01, 1.5), e2 = e3 * spread(1.05, 4);
        const Texts texts{{"L_i", text(spread(0.01, 300))},
                          {"L_o", text(spread(0.01, 300))},
                          {"e_i", text(uniform(0, 0.5))},
                          {"e_o", text(uniform(0, 0.5))},
                          {"v_i", text(spread(1e-3, waterCase ? 5 : 60))},
                          {"v_o", text(spread(1e-3, waterCase ? 5 : 60))},
                          {"e1", text(e1)},
                          {"e2", text(e2)},
                          {"e3", text(e3)},
                          {"e7", text(uniform(0, 0.001))},
                          {"e8", text(uniform(0, 0.001))}};
        // Water inlets stay within 1–99 °C, air inlets within −20 to 200 °C, the range the air
        // note calls fitted.
        const double T_i = waterCase ? uniform(1, 99) : uniform(-20, 200);
        // One case in twenty has equal inlets.
        const double T_o = random() % 20 == 0 ? T_i
                           : waterCase        ? uniform(1, 99)
                                              : uniform(-20, 200);
        const bool counterflow = random() % 2;
        const int asked = int(random() % 4);
        // One case in five types a Uo, log-uniform from 1 to 1e4.
        const std::string typedUo = random() % 5 == 0 ? text(spread(1, 1e4)) : "";
        const thermal::InputTexts in =
            fixture::inputs(configuration, waterCase ? "Water" : "Air", texts);
        const std::string arrangement(thermal::arrangementTexts[counterflow ? 0 : 1]);
        double target = 0;
        if (asked != 0) {
            // Up to 1.2 times the largest duty of the rates at the inlets.
            ExchangerResult inlets;
            try {
                // Unlike randomCases, this rating uses the case's own arrangement and typed Uo.
                inlets =
                    thermal::exchange(in, {arrangement, text(T_i), text(T_o), rating, "", typedUo});
            } catch (const thermal::Failure&) {
                continue;
            }
            const double C_min = std::min(inlets.C_i, inlets.C_o);
            const double Q_max = C_min * std::abs(T_i - T_o) /
                                 (counterflow ? 1 : 1 + C_min / std::max(inlets.C_i, inlets.C_o));
            // One target in fifty asks for no change (fraction 0: an outlet at its inlet, or a
            // zero duty); the others go up to 1.2 times the bound, so some must be refused.
            const double fraction = random() % 50 == 0 ? 0 : uniform(0, 1.2);
            // With equal inlets Q_max is 0, so the target is the inlet or zero whichever sign is
            // taken.
            const double sign = T_i >= T_o ? 1 : -1;
            target = asked == 1   ? T_i - sign * fraction * Q_max / inlets.C_i
                     : asked == 2 ? T_o + sign * fraction * Q_max / inlets.C_o
                                  : fraction * Q_max;
        }
        const ExchangerTexts e{arrangement,  text(T_i),
                               text(T_o),    std::string(thermal::askedTexts[asked]),
                               text(target), typedUo};
        ExchangerResult r;
        try {
            r = thermal::exchange(in, e);
        } catch (const thermal::Failure& failure) {
            // A refusal must carry a non-empty message.
            QVERIFY(*failure.what());
            ++refused;
            continue;
        }
        ++calculated;
        sized += asked != 0;
        const QByteArray where = QStringLiteral("case %1").arg(n).toUtf8();
        // Quantities with no value are skipped; each value present must be finite.
        for (const thermal::ExchangerQuantity& q : thermal::exchangerQuantities)
            if (const thermal::Maybe value = q.value(r))
                QVERIFY2(std::isfinite(*value), where + ' ' + q.name.data());
        QVERIFY2(r.Q >= 0 && !std::signbit(r.Q), where);
        // Tabs on both sides match a value cell that is "-0" as a whole.
        QVERIFY2(thermal::exchangerTable(r).find("\t-0\t") == std::string::npos, where);
        // The energy balance.
        const bool innerHot = T_i > T_o;
        const double hotLoss = innerHot ? r.C_i * (T_i - r.T_i_out) : r.C_o * (T_o - r.T_o_out);
        const double coldGain = innerHot ? r.C_o * (r.T_o_out - T_o) : r.C_i * (r.T_i_out - T_i);
        // One scale for both balances: the largest terms in the subtractions, C_i·|T_i| and
        // C_o·|T_o|, plus Q, taken at 1e-12.
        const double scale = r.C_i * std::abs(T_i) + r.C_o * std::abs(T_o) + r.Q;
        QVERIFY2(std::abs(hotLoss - r.Q) <= 1e-12 * scale, where);
        QVERIFY2(std::abs(coldGain - r.Q) <= 1e-12 * scale, where);
        // Q = UA·LMTD, where heat flows.
        QCOMPARE(bool(r.LMTD), r.Q > 0);
        if (r.Q > 0) {
            const double error = std::abs(r.UA * *r.LMTD - r.Q) / r.Q;
            worst = std::max(worst, error);
            // The profile's decay is the k of the summary line; cases beyond 700 in magnitude must
            // make up over 1 % of all.
            if (std::abs(r.profile.decay()) > 700) ++extreme;
            // 1e-14 relative, far tighter than randomCases' 1e-9.
            QVERIFY2(error <= 1e-14, where + " UA·LMTD " +
                                         QByteArray::number(r.UA * *r.LMTD, 'g', 17) + " Q " +
                                         QByteArray::number(r.Q, 'g', 17));
        }
        // The profile: finite everywhere, its ends at the inlets and outlets.
        for (int k = 0; k < thermal::profileRows; ++k) {
            // Each row's x comes from profileRowX over the profile's own length, as the tables
            // place their rows.
            const auto p = r.profile.at(thermal::profileRowX(r.profile.length, k));
            QVERIFY2(std::isfinite(p.T_i) && std::isfinite(p.T_o), where);
        }
        const auto start = r.profile.at(0), end = r.profile.at(r.L_i);
        // The tolerance grows with the inlets' magnitudes.
        const double tolerance = 1e-9 * (1 + std::abs(T_i) + std::abs(T_o));
        QVERIFY2(std::abs(start.T_i - T_i) <= tolerance, where);
        QVERIFY2(std::abs(end.T_i - r.T_i_out) <= tolerance, where);
        QVERIFY2(std::abs((counterflow ? end : start).T_o - T_o) <= tolerance, where);
        QVERIFY2(std::abs((counterflow ? start : end).T_o - r.T_o_out) <= tolerance, where);
        if (asked == 1) QCOMPARE(r.T_i_out, target);
        if (asked == 2) QCOMPARE(r.T_o_out, target);
        // Here the duty target is compared with QCOMPARE, where randomCases allows 1e-12 relative.
        if (asked == 3) QCOMPARE(r.Q, target);
    }
    // A summary of the run is printed before its counts are checked.
    qInfo("%d calculated (%d sized), %d refused; %d with |k| > 700; worst |UA·LMTD − Q|/Q %.3g",
          calculated, sized, refused, extreme, worst);
    // Most calculate, sizings among them, some where one end's difference is below e^(−700) of
    // the other's, and some targets are out of reach.
    QVERIFY(calculated > cases / 2 && sized > cases / 4 && extreme > cases / 100 &&
            refused > cases / 50);
}

// Runs every slot of TestExchanger without creating a QApplication; the moc file included after it
// supplies the Q_OBJECT code for a class declared in this source file.
QTEST_APPLESS_MAIN(TestExchanger)
#include "tst_exchanger.moc"
