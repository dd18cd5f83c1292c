// Saving the settings file: the whole read-modify-write the application
// does, with a projector list of 1000 rows, written safely (temporary file,
// fsync, exchange).
#include "prefs/preflistbox.h"
#include "prefs/xmlprefhandler.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
