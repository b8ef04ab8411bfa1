#pragma once

#include <QReadWriteLock>
#include <QString>

// Where this installation talks to: the server lines, the other service hosts, the MQTT broker,
// the live-engine App IDs and an extra CA certificate to trust. Read from "tarvo-deploy.ini" in the
// program's folder, or from the file named by TARVO_DEPLOY_CONFIG. Nothing of it is built in.
class OrvelDeployConfig
{
public:
    static constexpr int kLineCount = 8;
    static constexpr int kDefaultMqttPort = 1883;

    static OrvelDeployConfig &instance();

    // The file used when nothing else is loaded: $TARVO_DEPLOY_CONFIG, else <program folder>/tarvo-deploy.ini.
    static QString defaultPath();

    // Replaces every value with those of the file; false (and every value empty) when it cannot be read.
    bool load(const QString &path);
    QString filePath() const;

    // Host of a server line (0 to 6 HTTPS, 7 plain HTTP), scheme included, no trailing "/".
    // Line 7 has one address for the teacher edition and one for the others.
    QString lineHost(int line, bool teacherEdition = false) const;
    QString teacherApiHost() const;
    QString devApiHost() const;
    QString webHost() const;
    QString devWebHost() const;
    QString logTrackHost() const;
    QString mqttHost() const;
    // The broker's port: [mqtt] port, 1883 when absent or not a port number.
    int mqttPort() const;
    // Further web sites of the service, as host names (the links add their own scheme).
    QString playbackSite() const;
    QString playerSite() const;
    QString memberSite() const;
    QString engine1AppId() const;
    QString engine2AppId() const;
    // Host pinged when the live video's connection looks bad: [live] ping_host.
    QString pingHost() const;
    // Absolute path of the extra CA certificate file, or empty.
    QString caFile() const;
    // Publishers whose update packages may be installed: Base64 Ed25519 public keys, comma-separated.
    QString updatePublicKeys() const;
    // Whether the camera list holds a generated test picture (for machines without a camera).
    bool testCamera() const;
    // Whether the generated test picture shows a drawn face (for trying the face stickers): [live] test_face.
    bool testFace() const;
    // The face finder's cascade file for the stickers, absolute, or empty for the system's: [live] face_cascade.
    QString faceCascade() const;

private:
    OrvelDeployConfig();

    struct Values
    {
        QString path;
        QString lines[kLineCount];
        QString line7Teacher;
        QString teacherApi;
        QString devApi;
        QString web;
        QString devWeb;
        QString logTrack;
        QString mqtt;
        int mqttPort = kDefaultMqttPort;
        QString playbackSite;
        QString playerSite;
        QString memberSite;
        QString engine1AppId;
        QString engine2AppId;
        QString pingHost;
        QString caFile;
        QString updatePublicKeys;
        bool testCamera = false;
        bool testFace = false;
        QString faceCascade;
    };

    Values values() const;

    mutable QReadWriteLock m_lock;
    Values m_values;
};
