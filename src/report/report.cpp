/*
 * Builds a report, finds data sets by alias, shows a run's errors and lists the report's stored
 * properties. ShowErrors gathers the error list under one heading and then shows it, drops it or
 * throws it, as EngineOptions.NewSilentMode says. DefineProperties puts the base's properties
 * first, then the report's own fields and nested options in a fixed order that the serializer and
 * loader share.
 */
#include "report/report.h"

#include "report/data_set.h"
#include "report/error.h"
#include "report/messages.h"
#include "report/user_interface.h"
#include "report/wide_strings.h"

namespace lk63 {

TrpReport::TrpReport() { AddKind(kKind); }
TrpReport::~TrpReport() = default;

TrpDataSet* TrpReport::GetDataset(std::string_view alias) const {
    const TrpDataSetItem* item = datasets_.Find(alias);
    // An alias that no item matches gives null.
    return item ? item->DataSet() : nullptr;
}

void TrpReport::ShowErrors() {
    std::string message(RpMessage("ErrorsFound"));
    // With two errors "a" and "b" the message is the heading, then "\r\na\r\nb": one error per
    // line.
    for (const std::string& error : errors_.Items()) message += "\r\n" + error;
    switch (EngineOptions.NewSilentMode) {
        case TrpSilentMode::simMessageBoxes:
            // Without a UserInterface the message is not shown anywhere.
            if (UserInterface) UserInterface->ShowError(std::string(RpMessage("ErrorCaption")), message);
            break;
        case TrpSilentMode::simSilent:
            break;
        case TrpSilentMode::simReThrow:
            throw TrpError(message);
    }
}

void TrpReport::DefineProperties(TPropertyList& into) const {
    // Base properties come first, so the report's own follow them in the shared list.
    TrpComponent::DefineProperties(into);
    TPropertiesOf<TrpReport> list(into);
    list.Text("Version", &TrpReport::Version);
    list.Text("ScriptLanguage", &TrpReport::ScriptLanguage);
    // ScriptText is kept as lines, so its text form joins them and the setter splits them again.
    // Its getter gives a value rather than a field, so no field offset is recorded and Same and
    // Copy go through these calls.
    list.Text(
        "ScriptText", [](const TrpReport& r) { return JoinLines(r.ScriptText); },
        [](TrpReport& r, std::string v) { r.ScriptText = SplitLines(v); });
    // The data set reference lists its properties here, reached through the report's dataSet_, so
    // they sit between ScriptText and Style.
    TrpDataSetRef::DefineProperties(
        {into, [](TrpComponent& c) -> TrpDataSetRef& { return static_cast<TrpReport&>(c).dataSet_; }});
    list.Text("Style", &TrpReport::Style);
    // A lambda giving a nested field by reference still counts as a field, so its offset is
    // recorded once a probe object is set.
    list.Boolean("EngineOptions.ConvertNulls", [](auto& o) -> auto& { return o.EngineOptions.ConvertNulls; });
    list.Boolean("EngineOptions.DoublePass", [](auto& o) -> auto& { return o.EngineOptions.DoublePass; });
    list.Integer("EngineOptions.MaxMemSize", [](auto& o) -> auto& { return o.EngineOptions.MaxMemSize; });
    list.Boolean("EngineOptions.PrintIfEmpty", [](auto& o) -> auto& { return o.EngineOptions.PrintIfEmpty; });
    // The mode is written by its name in kSilentModeNames, and a value outside that table writes
    // as "".
    list.Enum("EngineOptions.NewSilentMode", kSilentModeNames,
              [](auto& o) -> auto& { return o.EngineOptions.NewSilentMode; });
    list.Text("EngineOptions.TempDir", [](auto& o) -> auto& { return o.EngineOptions.TempDir; });
    list.Boolean("EngineOptions.UseFileCache", [](auto& o) -> auto& { return o.EngineOptions.UseFileCache; });
    list.Boolean("EngineOptions.IgnoreDevByZero", [](auto& o) -> auto& { return o.EngineOptions.IgnoreDevByZero; });
    list.Boolean("ShowProgress", &TrpReport::ShowProgress);
    list.Boolean("StoreInForm", &TrpReport::StoreInForm);
    list.Boolean("OldStyleProgress", &TrpReport::OldStyleProgress);
    list.Boolean("DotMatrixReport", &TrpReport::DotMatrixReport);
    list.Text("ReportOptions.Name", [](auto& o) -> auto& { return o.ReportOptions.Name; });
    list.Text("ReportOptions.Author", [](auto& o) -> auto& { return o.ReportOptions.Author; });
    list.Text("ReportOptions.Description", [](auto& o) -> auto& { return o.ReportOptions.Description; });
    list.Integer("PreviewOptions.PagesInCache", [](auto& o) -> auto& { return o.PreviewOptions.PagesInCache; });
    list.Boolean("PreviewOptions.PictureCacheInFile",
                 [](auto& o) -> auto& { return o.PreviewOptions.PictureCacheInFile; });
    list.Integer("PrintOptions.Copies", [](auto& o) -> auto& { return o.PrintOptions.Copies; });
    list.Boolean("PrintOptions.Collate", [](auto& o) -> auto& { return o.PrintOptions.Collate; });
    list.Text("PrintOptions.Printer", [](auto& o) -> auto& { return o.PrintOptions.Printer; });
    list.Text("IniFile", &TrpReport::IniFile);
}

}  // namespace lk63
