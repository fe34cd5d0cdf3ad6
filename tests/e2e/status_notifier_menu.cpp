/*
 * Reads a tray icon's menu over D-Bus and triggers its items by label. ReadExportedMenu gets the
 * menu's object path from the icon's properties, fetches the layout there and flattens the tree
 * into a map from label to id. ClickExportedItem looks a label up in that map and sends its id
 * back, so the ids are those of the moment of reading.
 */
#include "status_notifier_menu.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QVariantMap>

namespace e2e {
namespace {

constexpr const char* kMenuInterface = "com.canonical.dbusmenu";

// One item of a menu's layout ("(ia{sv}av)"), with the items below it.
void ReadLayoutItem(const QDBusArgument& argument, std::map<QString, int>& items) {
  // A QDBusArgument is a cursor: the reads must follow the signature's order, and each child comes
  // wrapped in a variant.
  int id = 0;
  QVariantMap properties;
  argument.beginStructure();
  argument >> id >> properties;
  argument.beginArray();
  while (!argument.atEnd()) {
    QDBusVariant child;
    argument >> child;
    ReadLayoutItem(child.variant().value<QDBusArgument>(), items);
  }
  argument.endArray();
  argument.endStructure();
  // Children are stored first, so of equal labels the outer item's id wins, and among siblings the
  // last.
  if (properties.contains("label")) items[properties.value("label").toString()] = id;
}

}  // namespace

std::optional<ExportedMenu> ReadExportedMenu(const QDBusConnection& bus, const QString& service) {
  const QDBusMessage property = bus.call(
      QDBusMessage::createMethodCall(service, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get")
      << QString("org.kde.StatusNotifierItem") << QString("Menu"));
  if (property.type() != QDBusMessage::ReplyMessage || property.arguments().isEmpty()) return std::nullopt;
  ExportedMenu menu;
  // A value of another type gives an empty path, caught below.
  menu.path = property.arguments().at(0).value<QDBusVariant>().variant().value<QDBusObjectPath>().path();
  if (menu.path.isEmpty() || menu.path == "/NO_DBUSMENU") return std::nullopt;

  // The whole tree, as a tray reads it before it shows the menu.
  QDBusMessage call = QDBusMessage::createMethodCall(service, menu.path, kMenuInterface, "GetLayout");
  call << 0 << -1 << QStringList();
  const QDBusMessage layout = bus.call(call);
  // The reply holds the layout's revision, then the root item.
  if (layout.type() != QDBusMessage::ReplyMessage || layout.arguments().size() != 2) return std::nullopt;
  ReadLayoutItem(layout.arguments().at(1).value<QDBusArgument>(), menu.items);
  return menu;
}

bool ClickExportedItem(const QDBusConnection& bus, const QString& service, const ExportedMenu& menu,
                       const QString& label) {
  const auto item = menu.items.find(label);
  if (item == menu.items.end()) return false;
  QDBusMessage click = QDBusMessage::createMethodCall(service, menu.path, kMenuInterface, "Event");
  // The signature is "isvu": the data must travel as a variant and the timestamp unsigned, hence
  // 0u.
  click << item->second << QString("clicked") << QVariant::fromValue(QDBusVariant(QVariant(0))) << 0u;
  return bus.call(click).type() == QDBusMessage::ReplyMessage;
}

}  // namespace e2e
