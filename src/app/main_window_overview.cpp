#include "app/main_window.h"

#include <stop_token>
#include <utility>

#include "app/busy_cursor.h"
#include "app/live_refresh.h"
#include "app/overview_loader.h"
#include "app/overview_window.h"
#include "app/qt_text.h"
#include "core/error.h"
#include "core/overview.h"

// The overview of every character: built on a worker, shown on request, and kept in step with
// the live view while it is open.

namespace lw {

bool TForm1::overviewBuilding() const {
    return overviewLoader_->running();
}

void TForm1::overviewAfterChange(bool logsChanged) {
    if (!overview_->isVisible()) {
        return;  // one being built for "Übersicht…" counts the view when it arrives
    }
    if (logsChanged) {
        rebuildOverview();
        return;
    }
    Overview overview = overview_->model().overview();
    if (followView(overview, fs_, live_->followed().figures(logLines_))) {
        overview_->updateOverview(std::move(overview));
    } else {
        rebuildOverview();
    }
}

void TForm1::Uebersicht1Click() {
    // The window answers while every log is read; the busy cursor tells that work goes on.
    overviewToShow_ = true;
    if (!overviewBusy_) {
        overviewBusy_.emplace();
    }
    rebuildOverview();
}

void TForm1::rebuildOverview() {
    overviewLoader_->start(
        [&fs = fs_, aoDir = AODir, characters = Characters,
         count = CharCount](std::stop_token stop) {
            return buildOverview(fs, aoDir, characters, count, std::move(stop), translatedText);
        },
        [this, aoDir = AODir, characters = Characters](OverviewLoader::Result result) {
            if (aoDir != AODir || characters != Characters) {
                rebuildOverview();  // another game folder or roster meanwhile
                return;
            }
            overviewBusy_.reset();
            const bool show = std::exchange(overviewToShow_, false);
            guarded([&] {
                if (result.error) {
                    try {
                        std::rethrow_exception(result.error);
                    } catch (const Error&) {
                        if (show) {
                            throw;
                        }
                        return;  // a log that cannot be read now: the open one stays as it was
                    }
                }
                // The view may have gained lines while the logs were read.
                followView(result.overview, fs_, live_->followed().figures(logLines_));
                if (show) {
                    overview_->showOverview(std::move(result.overview), OrgTaxPercent);
                } else if (overview_->isVisible()) {
                    overview_->updateOverview(std::move(result.overview));
                }
            });
        });
}

}  // namespace lw
