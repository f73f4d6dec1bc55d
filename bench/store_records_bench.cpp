// The prepared pages store's work per object: a placed memo recorded as its
// difference from its source object, the object rebuilt from that text, a
// source object copied.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "report/band.h"
#include "report/memo_view.h"
#include "report/serializer.h"

namespace lk63 {
namespace {

// A source memo of the questionnaire and the same memo placed by a band:
// moved, grown, its expression replaced by a value.
struct TPlacedMemo {
    TrpMasterData band;
    TrpMemoView* source;
    TrpMemoView* placed;
    TrpStoredProperties kept;
    std::string difference;

    TPlacedMemo() {
        source = band.Add(std::make_unique<TrpMemoView>());
        source->SetName("Memo12");
        source->SetBounds(3.77953, 0, 347.71676, 18.89765);
        source->Frame.SetTyp(15);
        source->Memo = TWideStrings{u"[Наименование параметра]"};
        source->GapX = 3;
        kept = StoredProperties(*source);
        placed = band.Add(std::make_unique<TrpMemoView>());
        AssignProperties(*placed, *source);
        placed->SetTop(340.1577);
        placed->SetHeight(37.7953);
        placed->Memo = TWideStrings{u"Номинальный ток выключателя, А", u"second line"};
        difference = DifferenceText(*placed, *source, kept);
    }
};

void RecordDifference(benchmark::State& state) {
    TPlacedMemo m;
    for (auto _ : state) benchmark::DoNotOptimize(DifferenceText(*m.placed, *m.source, m.kept));
}
BENCHMARK(RecordDifference);

void RebuildFromSource(benchmark::State& state) {
    TPlacedMemo m;
    for (auto _ : state) benchmark::DoNotOptimize(BuildComponent(*m.source, m.kept, m.difference));
}
BENCHMARK(RebuildFromSource);

void CopySourceObject(benchmark::State& state) {
    TPlacedMemo m;
    for (auto _ : state) {
        TrpMemoView copy;
        AssignProperties(copy, *m.source);
        benchmark::DoNotOptimize(copy.Top());
    }
}
BENCHMARK(CopySourceObject);

}  // namespace
}  // namespace lk63
