/*
 * Resolves a data set name either through the process-wide list or through the owning report, and
 * keeps a data set reference as a link plus a stored name. A live link supplies its current
 * UserName, and the stored name is used only when there is no link.
 */
#include "report/data_set_lookup.h"

#include "report/data_set.h"
#include "report/global_data_set_list.h"
#include "report/property_list.h"
#include "report/report.h"
#include "report/variables.h"

namespace lk63 {

TrpDataSet* LookUpDataSet(const TrpReport* owningReport, std::string_view name, TrpDataSet* current) {
    if (name.empty()) return nullptr;
    if (!owningReport || owningReport->EngineOptions.UseGlobalDataSetList) {
        TrpDataSet* found = TrpGlobalDataSetList::Instance().FindFirst([&](const TrpDataSet& d) {
            const TrpReport* owner = d.Report();
            // Data sets with no owner match for any report; those owned by another report are
            // skipped.
            if (owner && owner != owningReport) return false;
            return SameNameIgnoringCase(d.UserName(), name);
        });
        return found ? found : current;
    }
    return owningReport->GetDataset(name);
}

void TrpDataSetRef::SetDataSet(TrpDataSet* dataSet) {
    link_.Set(dataSet);
    name_ = dataSet ? dataSet->UserName() : std::string();
}

std::string TrpDataSetRef::DataSetName() const {
    const TrpDataSet* d = link_.Get();
    return d ? d->UserName() : name_;
}

void TrpDataSetRef::SetDataSetName(const TrpReport* owningReport, std::string name) {
    // current is the fallback, so an unmatched name in the global path keeps the old link while
    // the stored name becomes the asked name. A match replaces the stored name with the data set's
    // own UserName, e.g. "orders" found as "Orders".
    TrpDataSet* found = LookUpDataSet(owningReport, name, link_.Get());
    name_ = std::move(name);
    link_.Set(found);
    if (found) name_ = found->UserName();
}

void TrpDataSetRef::DefineProperties(TPropertiesOf<TrpDataSetRef> list) {
    list.LinkedText("DataSetName", &TrpDataSetRef::DataSetName, &TrpDataSetRef::SetStoredName);
    list.Reference(
        "DataSet", [](const TrpDataSetRef& r) -> TrpComponent* { return r.DataSet(); },
        [](TrpDataSetRef& r, TrpComponent* c) {
            // A non-null component that is not a data set is refused; a null one clears the
            // reference.
            auto* d = dynamic_cast<TrpDataSet*>(c);
            if (c && !d) return false;
            r.SetDataSet(d);
            return true;
        });
}

}  // namespace lk63
