#pragma once
// Caller ID on the till window: the source the host's settings choose,
// started with the window; each call is looked up among the branch's
// consumers and shown as a notice, or, while the desk is open, kept in the
// recent calls for later. Opening a call opens the desk on its telephone
// (and its consumer, when exactly one has the number), so the desk
// identifies the caller at once. The source's state is the status line.
#include <QObject>
#include <functional>
#include <memory>

#include "app/callerid/caller_id_source.h"
#include "app/callerid/ui/call_panel.h"
#include "app/consumer/consumer_by_phone.h"

class QLabel;

namespace app {

class TillWindow;

class TillCallerId : public QObject {
    Q_OBJECT
  public:
    // The consumer a telephone belongs to; may throw (a lost database): the
    // call is then shown without a name.
    using Lookup = std::function<PhoneMatch(const QString& digits)>;

    TillCallerId(TillWindow& window, std::unique_ptr<callerid::CallerIdSource> source,
                 Lookup lookup);
    ~TillCallerId() override;

    void start();
    CallPanel* panel() const { return panel_; }
    QLabel* statusLine() const { return status_; }
    // A call as the source reports it.
    void takeCall(const QString& digits);

  private:
    TillWindow& window_;
    std::unique_ptr<callerid::CallerIdSource> source_;
    Lookup lookup_;
    CallPanel* panel_ = nullptr;
    QLabel* status_ = nullptr;
};

}  // namespace app
