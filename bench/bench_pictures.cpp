// Decoding each stored picture from its base64 text, as every display of it does (nothing is
// cached, so this is paid each time a window or a result shows a picture).
#include "pictures/stored.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

void decodePicture(benchmark::State& state, pictures::Picture picture)
{
    const std::string_view text = pictures::storedText(picture);
    for (auto _ : state) {
        QImage image = pictures::decode(text);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}

} // namespace

int main(int argc, char** argv)
{
    // The GIF reader is a Qt image plugin, found through the application object; no screen is
    // needed to decode.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    for (pictures::Picture picture : pictures::allPictures)
        benchmark::RegisterBenchmark(pictures::pictureName(picture), decodePicture, picture)
            ->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
