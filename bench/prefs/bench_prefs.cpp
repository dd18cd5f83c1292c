// Saving the settings file: the whole read-modify-write the application
// does, with a projector list of 1000 rows, written safely (temporary file,
// fsync, exchange). Decoding stored texts, worst case against ordinary.
#include "prefs/preflistbox.h"
#include "prefs/prefvalues.h"
#include "prefs/xmlprefhandler.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "benchcommon.h"

namespace {

cPrefListTable projectorList(int rows)
{
    cPrefListTable list;
    list.headings = {"Select", "Projector Name", "Password", "SHA", "IP", "ZoneFile Prefix"};
    for (int i = 0; i < rows; ++i) {
        list.rows.append({cPrefListTable::text(i == 0 ? ">" : "."),
                          cPrefListTable::text(QStringLiteral("Theatre room %1 \u00e9").arg(i)),
                          cPrefListTable::text(QStringLiteral("pass<%1>&").arg(i)), cPrefListTable::check(i % 2 == 0),
                          cPrefListTable::text(QStringLiteral("192.168.%1.%2").arg(i / 256).arg(i % 256)),
                          cPrefListTable::text(QStringLiteral("NX9_%1").arg(i))});
    }
    return list;
}

void saveSettings(cXML_Pref_Handler &store, const QString &path, const cPrefListTable &rows)
{
    cPrefFileLock lock(store, path);
    store.usePreferenceFile(path);
    if (store.useSegment_Create_if_needed("header"))
        store.Store("preference_version", QStringLiteral("2024.10.13"));
    store.deleteSegment("settings");
    store.useSegment_Create_if_needed("settings");
    store.Store("textFieldJVCprojectorName", QStringLiteral("Theatre"));
    store.Store("textFieldJVCprojectorIP", QStringLiteral("192.168.0.2"));
    store.Store("textFieldJVCprojectorPassword", QStringLiteral("secret"));
    store.Store("textFieldFilePrefix", QStringLiteral("NX9"));
    store.Store("CheckBoxVerbose", false);
    store.Store("CheckBoxSHA", true);
    cPrefListTable list = rows;
    store.Store("projectorList", list);
    store.Store("fullscreenMode", true);
    if (!store.writePreferenceFile())
        throw std::runtime_error("save failed");
}

void BM_SaveSettings(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tessivar Settings.xml");
    const cPrefListTable rows = projectorList(static_cast<int>(state.range(0)));
    cXML_Pref_Handler store;
    saveSettings(store, path, rows); // the file exists from here on, as after the first start
    for (auto _ : state)
        saveSettings(store, path, rows);
}
BENCHMARK(BM_SaveSettings)->Arg(1000)->Arg(10)->Unit(benchmark::kMillisecond);

// A text of n characters made of one unit repeated.
QString repeated(const QString &unit, qsizetype n)
{
    QString text;
    text.reserve(n);
    while (text.size() + unit.size() <= n)
        text += unit;
    return text.leftJustified(n, u'x');
}

// A value made of "&#" groups that no ";" ever ends, n characters long: the
// worst case for decoding. Linear in n: the per-character time stays flat
// from 64 KiB to 1 MiB.
QString unterminatedGroups(qsizetype n) { return repeated(QStringLiteral("&#7"), n); }

// An ordinary value of the same size, for comparison.
QString ordinaryValue(qsizetype n) { return repeated(QStringLiteral("Theatre &#233;\t "), n); }

void BM_DecodeUnterminatedGroups(benchmark::State &state)
{
    const QString text = unterminatedGroups(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(prefs::safeXMLStringDecode(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DecodeUnterminatedGroups)->RangeMultiplier(2)->Range(64 << 10, 1 << 20)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_DecodeOrdinaryValue(benchmark::State &state)
{
    const QString text = ordinaryValue(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(prefs::safeXMLStringDecode(text));
}
BENCHMARK(BM_DecodeOrdinaryValue)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// Retrieve of one value from a settings file at the reader's 1 MiB limit
// whose value is all unterminated groups (each "&" is written "&amp;").
void BM_RetrieveUnterminatedFromFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tessivar Settings.xml");
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root><settings><Name type=\"string\">";
    const QByteArray tail = "</Name></settings></root>\n";
    QByteArray value;
    while (head.size() + value.size() + tail.size() + 7 <= 1024 * 1024)
        value += "&amp;#7";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(head + value + tail) < 0)
        throw std::runtime_error("cannot write the file");
    file.close();
    cXML_Pref_Handler store;
    if (!store.usePreferenceFile(path) || !store.useSegment("settings"))
        throw std::runtime_error("cannot read the file");
    for (auto _ : state)
        benchmark::DoNotOptimize(store.Retrieve("Name"));
}
BENCHMARK(BM_RetrieveUnterminatedFromFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return benchcommon::runBenchmarks(argc, argv);
}
