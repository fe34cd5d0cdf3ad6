#pragma once

// The menu a StatusNotifierItem exports (com.canonical.dbusmenu at the path
// of its Menu property), read and used as a tray does.

#include <QDBusConnection>
#include <QString>

#include <map>
#include <optional>

namespace e2e {

struct ExportedMenu {
  QString path;                 // the item's Menu property
  std::map<QString, int> items; // every item of the tree by label, with its id
};

// The menu of the item `service` (its bus name) as it stands; none when the
// item answers no Menu property or names no menu ("/NO_DBUSMENU").
std::optional<ExportedMenu> ReadExportedMenu(const QDBusConnection& bus, const QString& service);

// Sends the item's "clicked" event, as a tray does when the user chose it.
bool ClickExportedItem(const QDBusConnection& bus, const QString& service, const ExportedMenu& menu,
                       const QString& label);

}  // namespace e2e
