// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/mpris_service.h"

#include "app/window/clock_window.h"

#include <unistd.h>

#include <QDBusConnectionInterface>
#include <QDBusVariant>

namespace {

constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
constexpr const char* kServiceName = "org.mpris.MediaPlayer2.chronella";

} // namespace

QDBusMessage InvalidArgs(const QDBusMessage& call, const QString& text) {
    return call.createErrorReply(QDBusError::InvalidArgs, text);
}

QDBusMessage UnknownMethod(const QDBusMessage& call) {
    return call.createErrorReply(QDBusError::UnknownMethod,
                                 "No method " + call.member() + " in " + call.interface());
}

QDBusMessage ReadOnlyProperty(const QDBusMessage& call, const QString& name) {
    return call.createErrorReply("org.freedesktop.DBus.Error.PropertyReadOnly",
                                 "Property " + name + " cannot be set");
}

MprisService::MprisService(ClockWindow& window, QDBusConnection bus)
    : window_(window), bus_(bus), root_(window), player_(window, bus) {}

MprisService::~MprisService() {
    if (name_.isEmpty())
        return;
    window_.WatchPlayers({});
    bus_.unregisterObject(kObjectPath);
    bus_.unregisterService(name_);
}

bool MprisService::Register() {
    if (!bus_.isConnected() || !bus_.registerVirtualObject(kObjectPath, this))
        return false;
    // A second clock takes a name of its own, as the desktop expects of a player's instances.
    for (const QString& name : {QString(kServiceName), QString(kServiceName) + ".instance" +
                                                           QString::number(::getpid())}) {
        if (bus_.registerService(name)) {
            name_ = name;
            player_.Changes(); // the first look: what the desktop finds when it asks
            window_.WatchPlayers([this] { PlayersMayHaveChanged(); });
            return true;
        }
    }
    bus_.unregisterObject(kObjectPath);
    return false;
}

void MprisService::PlayersMayHaveChanged() {
    if (name_.isEmpty())
        return;
    const QVariantMap changed = player_.Changes();
    if (changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, kProperties, "PropertiesChanged");
    signal << player_.Name() << changed << QStringList();
    bus_.send(signal);
}

QString MprisService::introspect(const QString& path) const {
    if (path != kObjectPath)
        return {};
    return root_.Introspection() + player_.Introspection() +
           R"(  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="property_name" type="s" direction="in"/>
      <arg name="value" type="v" direction="out"/>
    </method>
    <method name="GetAll">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="properties" type="a{sv}" direction="out"/>
    </method>
    <method name="Set">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="property_name" type="s" direction="in"/>
      <arg name="value" type="v" direction="in"/>
    </method>
    <signal name="PropertiesChanged">
      <arg name="interface_name" type="s"/>
      <arg name="changed_properties" type="a{sv}"/>
      <arg name="invalidated_properties" type="as"/>
    </signal>
  </interface>
)";
}

MprisInterface* MprisService::InterfaceNamed(const QString& name) {
    if (name == root_.Name())
        return &root_;
    if (name == player_.Name())
        return &player_;
    return nullptr;
}

bool MprisService::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (message.type() != QDBusMessage::MethodCallMessage || message.path() != kObjectPath)
        return false;
    QDBusMessage reply;
    if (message.interface() == kProperties) {
        reply = Properties(message);
    } else if (MprisInterface* target = InterfaceNamed(message.interface())) {
        reply = target->Call(message);
    } else {
        return false; // introspection, and the bus's own interfaces
    }
    connection.send(reply);
    return true;
}

QDBusMessage MprisService::Properties(const QDBusMessage& call) {
    const QVariantList args = call.arguments();
    const QString method = call.member();
    const QString expected = method == "Get" ? "ss" : method == "GetAll" ? "s" : "ssv";
    if (method != "Get" && method != "GetAll" && method != "Set")
        return UnknownMethod(call);
    if (call.signature() != expected)
        return InvalidArgs(call, "expected the arguments (" + expected + ")");
    MprisInterface* target = InterfaceNamed(args[0].toString());
    if (!target)
        return call.createErrorReply(QDBusError::UnknownInterface,
                                     "No interface " + args[0].toString());
    if (method == "GetAll")
        return call.createReply(QVariant(target->Properties()));
    const QString name = args[1].toString();
    if (method == "Set")
        return target->SetProperty(call, name, args[2].value<QDBusVariant>().variant());
    const QVariantMap properties = target->Properties();
    const auto found = properties.find(name);
    if (found == properties.end())
        return call.createErrorReply(QDBusError::UnknownProperty, "No property " + name);
    return call.createReply(QVariant::fromValue(QDBusVariant(*found)));
}
