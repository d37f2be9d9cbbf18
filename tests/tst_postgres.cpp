// A shared database on PostgreSQL: bsc-db on a server, moving a file there
// and back, and what only a server connection has (a lock of another user,
// a lost connection).
#include "fixture.h"

#include "model/alias.h"

#include "model/katalog.h"
#include "platform/db/alias.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/engineerror.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Settings kept in a folder of the test's own.
RunSettings configIn(const QString &configHome) { return {.set = {{QStringLiteral("XDG_CONFIG_HOME"), configHome}}}; }

// A database on the server that goes with the guard.
struct ServerDatabase {
    ServerDatabase() : address(TestDatabase::createServerDatabase()) {}
    ~ServerDatabase() { TestDatabase::dropServerDatabase(address); }
    QString address;
};

// Runs statements on a server's database as the test's own superuser.
void serverSql(const QString &address, const QStringList &statements)
{
    const Target t = Target::parse(address);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("admin"));
        db.setHostName(t.host);
        if (t.port > 0)
            db.setPort(t.port);
        db.setDatabaseName(t.database);
        db.setUserName(t.user);
        if (!db.open())
            qFatal("cannot reach %s", qPrintable(address));
        for (const QString &statement : statements) {
            QSqlQuery q(db);
            if (!q.exec(statement))
                qFatal("%s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));
}

// The test server's encrypted listener (scripts/postgres-cluster.sh
// start DIR --tls): its folder of certificates and its port.
bool tlsServer(QString &tls, QString &port)
{
    tls = Target::parse(TestDatabase::server()).host + QStringLiteral("/tls");
    QFile f(tls + QStringLiteral("/port"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    port = QString::fromLatin1(f.readAll().trimmed());
    return !port.isEmpty();
}

// A role with a password on a database of its own, on the encrypted
// listener; it goes with the guard, after its database.
struct PasswordRole {
    PasswordRole()
        : name(QStringLiteral("bsc_anna_%1").arg(QCoreApplication::applicationPid())),
          password(QStringLiteral("Geh31m-%1-pw").arg(QCoreApplication::applicationPid()))
    {
        serverSql(TestDatabase::server(), {QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(name, password)});
    }
    ~PasswordRole() { serverSql(TestDatabase::server(), {QStringLiteral("DROP ROLE %1").arg(name)}); }
    // Makes the role the owner of the server's database and its schema;
    // the database's name.
    QString own(const ServerDatabase &server) const
    {
        const QString database = Target::parse(server.address).database;
        serverSql(server.address, {QStringLiteral("ALTER DATABASE \"%1\" OWNER TO %2").arg(database, name),
                                   QStringLiteral("ALTER SCHEMA public OWNER TO %1").arg(name)});
        return database;
    }
    QString name;
    QString password;
};

} // namespace

class TestPostgres : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        if (TestDatabase::server().isEmpty())
            QSKIP("no PostgreSQL server given (BSC_TEST_POSTGRES)");
    }

    void initMakesTheTablesOnceAndTheyRefuseWrongValues()
    {
        ServerDatabase db;
        ProgramRun r = bscDb(db.address, {QStringLiteral("init"), QStringLiteral("--demo")});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        r = bscDb(db.address, {QStringLiteral("init")});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QLatin1String("holds tables already")), qPrintable(r.err));

        r = bscDb(db.address, {QStringLiteral("query"), QStringLiteral("select jahr from kz_liqui.db where jahr=\"2013\"")});
        QCOMPARE(r.out, QStringLiteral("Jahr\n2013\n"));
        r = bscDb(db.address, {QStringLiteral("check")});
        QVERIFY2(r.status == 0 && r.out.contains(QLatin1String("No faults found")), qPrintable(r.out + r.err));
        r = bscDb(db.address, {QStringLiteral("add-year"), QStringLiteral("2099")});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(bscDb(db.address, {QStringLiteral("add-year"), QStringLiteral("2050")}).status, 1);

        // The server checks types and ranges as the file does.
        Connection connection(ScorecardAlias::settings(), ScorecardAlias::databaseSettings());
        connection.open(db.address);
        Table t(connection, QStringLiteral("Table1"));
        t.setTableName(QStringLiteral("kz_ges_renta.db"));
        t.open();
        QVERIFY(t.locate(QStringLiteral("jahr"), QStringLiteral("2005")));
        t.edit();
        t.setText(QStringLiteral("Ist_Wert_Jahr"), QStringLiteral("21474837"));
        const QString error = errorOf([&] { t.post(); });
        QVERIFY2(error.contains(QLatin1String("outside what the table allows")), qPrintable(error));
    }

    void addressesNeverShowOrStorePasswords()
    {
        const QString address = QStringLiteral("postgresql://anna:geheim@db.example:5433/scorecard?sslmode=require");
        const Target t = Target::parse(address);
        QCOMPARE(t.user, QStringLiteral("anna"));
        QCOMPARE(t.port, 5433);
        QCOMPARE(t.database, QStringLiteral("scorecard"));
        QCOMPARE(t.options, QStringLiteral("sslmode=require"));
        QCOMPARE(t.display(), QStringLiteral("postgresql://anna:****@db.example:5433/scorecard?sslmode=require"));
        QVERIFY(!bscDb(address, {QStringLiteral("path")}).out.contains(QLatin1String("geheim")));

        const QString config = m_dir.filePath(QStringLiteral("config"));
        ProgramRun r = bscDb(QString(), {QStringLiteral("alias"), QStringLiteral("set"), address}, configIn(config));
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QLatin1String("never stored")), qPrintable(r.err));
        QVERIFY(!QFile::exists(config + QStringLiteral("/tarvo-bsc/database")));

        const QString plain = QStringLiteral("postgresql://anna@db.example/scorecard");
        QCOMPARE(bscDb(QString(), {QStringLiteral("alias"), QStringLiteral("set"), plain}, configIn(config)).status, 0);
        QCOMPARE(bscDb(QString(), {QStringLiteral("alias")}, configIn(config)).out, plain + QLatin1Char('\n'));
        QCOMPARE(bscDb(QString(), {QStringLiteral("path")}, configIn(config)).out, plain + QLatin1Char('\n'));
        // The environment goes first.
        QCOMPARE(bscDb(QStringLiteral("/tmp/other.sqlite"), {QStringLiteral("path")}, configIn(config)).out,
                 QStringLiteral("/tmp/other.sqlite\n"));
        QCOMPARE(bscDb(QString(), {QStringLiteral("alias"), QStringLiteral("unset")}, configIn(config)).status, 0);
        QVERIFY(bscDb(QString(), {QStringLiteral("alias")}, configIn(config)).out.startsWith(QLatin1String("No address is stored")));
    }

    // A firm moves its file to the server with one command and back with
    // another; numbers of the measures are kept and new ones go on after.
    void copyAFileToTheServerAndBack()
    {
        ServerDatabase server;
        const QString file = m_dir.filePath(QStringLiteral("firma.sqlite"));
        QCOMPARE(bscDb(file, {QStringLiteral("init"), QStringLiteral("--demo")}).status, 0);
        {
            // Numbers with gaps, as years of deleting leave them.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("gaps"));
            db.setDatabaseName(file);
            db.open();
            QSqlQuery(db).exec(QStringLiteral("DELETE FROM \"maßnahmen\" WHERE \"Nr\" IN (2, 3)"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("gaps"));
        // A change the history holds, which goes along with every copy.
        {
            Connection connection(ScorecardAlias::settings(), ScorecardAlias::databaseSettings());
            connection.open(file);
            Table t(connection, QStringLiteral("Table1"));
            t.setTableName(QStringLiteral("maßnahmen.DB"));
            t.open();
            t.edit();
            t.setText(QStringLiteral("Maßnahme"), QStringLiteral("Geändert in der Datei"));
            t.post();
        }
        const QStringList history{QStringLiteral("history"), QStringLiteral("--csv")};
        const QString fileHistory = bscDb(file, history).out;
        QVERIFY2(fileHistory.contains(QStringLiteral("Geändert in der Datei")), qPrintable(fileHistory));

        ProgramRun r = bscDb(QString(), {QStringLiteral("copy"), file, server.address});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(bscDb(server.address, {QStringLiteral("check")}).status, 0);
        const QString numbers = QStringLiteral("select nr from maßnahmen");
        QCOMPARE(bscDb(server.address, {QStringLiteral("query"), numbers}).out, bscDb(file, {QStringLiteral("query"), numbers}).out);
        QCOMPARE(bscDb(server.address, history).out, fileHistory);

        // A second copy into tables that hold rows is refused.
        r = bscDb(QString(), {QStringLiteral("copy"), file, server.address});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QLatin1String("holds rows already")), qPrintable(r.err));

        // A new measure on the server gets the next number.
        Connection connection(ScorecardAlias::settings(), ScorecardAlias::databaseSettings());
        connection.open(server.address);
        Table t(connection, QStringLiteral("Table1"));
        t.setTableName(QStringLiteral("maßnahmen.DB"));
        t.open();
        t.append();
        t.setText(QStringLiteral("Maßnahme"), QStringLiteral("Neu auf dem Server"));
        t.post();
        QCOMPARE(t.asInteger(QStringLiteral("Nr")), 13);
        t.close();
        connection.close();
        const QString serverHistory = bscDb(server.address, history).out;
        QVERIFY2(serverHistory.contains(QLatin1String("Neu auf dem Server")), qPrintable(serverHistory));

        // And back, into a new file; a backup of the server is such a file too.
        const QString back = m_dir.filePath(QStringLiteral("zurueck.sqlite"));
        QCOMPARE(bscDb(QString(), {QStringLiteral("copy"), server.address, back}).status, 0);
        const QString measure = QStringLiteral("select Maßnahme from maßnahmen where nr=\"13\"");
        QVERIFY(bscDb(back, {QStringLiteral("query"), measure}).out.contains(QLatin1String("Neu auf dem Server")));
        const QString backup = m_dir.filePath(QStringLiteral("sicherung.sqlite"));
        r = bscDb(server.address, {QStringLiteral("backup"), backup});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(bscDb(backup, {QStringLiteral("check")}).status, 0);
        QCOMPARE(bscDb(backup, {QStringLiteral("query"), numbers}).out, bscDb(back, {QStringLiteral("query"), numbers}).out);
        QCOMPARE(bscDb(back, history).out, serverHistory);
        QCOMPARE(bscDb(backup, history).out, serverHistory);
    }

    void exportAndImportOnTheServer()
    {
        ServerDatabase server;
        QCOMPARE(bscDb(server.address, {QStringLiteral("init"), QStringLiteral("--demo")}).status, 0);
        const QString csv = m_dir.filePath(QStringLiteral("server.csv"));
        ProgramRun r = bscDb(server.address, {QStringLiteral("export"), QStringLiteral("kennzahlen"), csv});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        r = bscDb(server.address, {QStringLiteral("import"), QStringLiteral("kennzahlen"), csv, QStringLiteral("--yes")});
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
    }

    // Texts come back from the server exactly as a file holds them, a
    // leading U+FEFF and U+FFFE/U+FFFF included, through copy, query and
    // backup; copy compares each table's content, not only its count.
    void textsSurviveTheServerExactly()
    {
        ServerDatabase server;
        const QString file = m_dir.filePath(QStringLiteral("zeichen.sqlite"));
        QCOMPARE(bscDb(file, {QStringLiteral("init")}).status, 0);
        const QString mark = QString(QChar(0xFEFF)) + QStringLiteral("Schulung");
        const QString odd = QStringLiteral("a") + QChar(0xFFFE) + QStringLiteral("b") + QChar(0xFFFF);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("texte"));
            db.setDatabaseName(file);
            db.open();
            QSqlQuery q(db);
            // As UTF-8 bytes: the driver's own binding would drop the mark.
            q.prepare(QStringLiteral("INSERT INTO \"maßnahmen\" (\"Maßnahme\", \"Prozesse\", \"Jahr\") "
                                     "VALUES (CAST(? AS TEXT), CAST(? AS TEXT), '2005')"));
            q.addBindValue(mark.toUtf8());
            q.addBindValue(odd.toUtf8());
            QVERIFY(q.exec());
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("texte"));
        const QString statement = QStringLiteral("select Maßnahme,Prozesse from maßnahmen");
        const QString expected = QStringLiteral("Maßnahme\tProzesse\n") + mark + QLatin1Char('\t') + odd + QLatin1Char('\n');
        QCOMPARE(bscDb(file, {QStringLiteral("query"), statement}).out, expected);

        ProgramRun r = bscDb(QString(), {QStringLiteral("copy"), file, server.address});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(bscDb(server.address, {QStringLiteral("query"), statement}).out, expected);
        const QString back = m_dir.filePath(QStringLiteral("zeichen-zurueck.sqlite"));
        r = bscDb(QString(), {QStringLiteral("copy"), server.address, back});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(bscDb(back, {QStringLiteral("query"), statement}).out, expected);
        const QString backup = m_dir.filePath(QStringLiteral("zeichen-sicherung.sqlite"));
        r = bscDb(server.address, {QStringLiteral("backup"), backup});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(bscDb(backup, {QStringLiteral("query"), statement}).out, expected);
    }

    // A NUL in a file's text is refused by copy with a message of its own,
    // not with the driver's statement; nothing is copied.
    void copyRefusesATextWithNul()
    {
        ServerDatabase server;
        const QString file = m_dir.filePath(QStringLiteral("nul.sqlite"));
        QCOMPARE(bscDb(file, {QStringLiteral("init")}).status, 0);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("nul"));
            db.setDatabaseName(file);
            db.open();
            QSqlQuery(db).exec(QStringLiteral("INSERT INTO \"maßnahmen\" (\"Maßnahme\", \"Jahr\") VALUES ('vor' || char(0) || 'nach', '2005')"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("nul"));
        const ProgramRun r = bscDb(QString(), {QStringLiteral("copy"), file, server.address});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QLatin1String("NUL character")), qPrintable(r.err));
        QVERIFY2(!r.err.contains(QLatin1String("EXECUTE")) && !r.err.contains(QLatin1String("INSERT")), qPrintable(r.err));
        QCOMPARE(bscDb(server.address, {QStringLiteral("query"), QStringLiteral("select Jahr from kz_liqui")}).status, 1);
    }

    // check names a table it cannot read for what keeps it: a lock another
    // user holds, a permission refused; never "missing".
    void checkNamesWhyATableCannotBeRead_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("expected");
        QTest::newRow("locked") << "lock" << "maßnahmen: the table cannot be read: The database is locked by another";
        QTest::newRow("permission") << "permission" << "maßnahmen: the table cannot be read: Permission refused";
    }
    void checkNamesWhyATableCannotBeRead()
    {
        QFETCH(QString, obstacle);
        QFETCH(QString, expected);
        ServerDatabase server;
        QCOMPARE(bscDb(server.address, {QStringLiteral("init")}).status, 0);
        QString address = server.address;
        const QString reader = QStringLiteral("bsc_leser_%1").arg(QCoreApplication::applicationPid());
        std::unique_ptr<Database> holder;
        if (obstacle == QLatin1String("lock")) {
            holder = Database::connect(server.address, false, QStringLiteral("holder"));
            holder->run(QStringLiteral("BEGIN"), {}, QStringLiteral("hold")).finish();
            holder->run(QStringLiteral("LOCK TABLE \"maßnahmen\" IN ACCESS EXCLUSIVE MODE"), {}, QStringLiteral("hold")).finish();
        } else {
            serverSql(server.address, {QStringLiteral("CREATE ROLE %1 LOGIN").arg(reader),
                                       QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1").arg(reader),
                                       QStringLiteral("REVOKE SELECT ON \"maßnahmen\" FROM %1").arg(reader)});
            address.replace(QStringLiteral("://postgres@"), QStringLiteral("://%1@").arg(reader));
            QVERIFY(address.contains(reader));
        }
        const ProgramRun r = bscDb(address, {QStringLiteral("check")});
        if (holder) {
            holder->rollback();
            holder.reset();
        } else {
            serverSql(server.address, {QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %1").arg(reader),
                                       QStringLiteral("DROP ROLE %1").arg(reader)});
        }
        QCOMPARE(r.status, 1);
        QVERIFY2(r.out.contains(QStringLiteral("FAULT: ") + expected), qPrintable(r.out + r.err));
        QVERIFY2(!r.out.contains(QLatin1String("missing")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QLatin1String("kz_liqui: one row per year")), qPrintable(r.out));
    }

    // A role granted SELECT only reads everything with every command that
    // reads, and every command that writes is refused as a change it may
    // not make, with nothing written; a role with no privilege at all is
    // told so, never that the table is missing.
    void aReaderReadsEverythingAndChangesNothing()
    {
        ServerDatabase server;
        QCOMPARE(bscDb(server.address, {QStringLiteral("init"), QStringLiteral("--demo")}).status, 0);
        const QString pid = QString::number(QCoreApplication::applicationPid());
        const QString reader = QStringLiteral("bsc_leser_") + pid;
        const QString nobody = QStringLiteral("bsc_niemand_") + pid;
        serverSql(server.address, {QStringLiteral("CREATE ROLE %1 LOGIN").arg(reader),
                                   QStringLiteral("CREATE ROLE %1 LOGIN").arg(nobody),
                                   QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1").arg(reader)});
        OnExit drop([&] {
            serverSql(server.address, {QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %1").arg(reader),
                                       QStringLiteral("DROP ROLE %1").arg(reader),
                                       QStringLiteral("DROP ROLE %1").arg(nobody)});
        });
        auto as = [&](const QString &role) {
            QString address = server.address;
            return address.replace(QStringLiteral("://postgres@"), QStringLiteral("://%1@").arg(role));
        };
        const QString sheet = m_dir.filePath(QStringLiteral("leser.csv"));
        const QString copy = m_dir.filePath(QStringLiteral("leser.sqlite"));
        QFile::remove(sheet);
        QFile::remove(copy);

        ProgramRun r = bscDb(as(reader), {QStringLiteral("query"), QStringLiteral("select * from kz_liqui.db where jahr=\"2005\"")});
        QVERIFY2(r.status == 0 && r.out.count(QLatin1Char('\n')) == 2, qPrintable(r.out + r.err));
        r = bscDb(as(reader), {QStringLiteral("check")});
        QVERIFY2(r.status == 0 && r.out.contains(QLatin1String("No faults found")), qPrintable(r.out + r.err));
        r = bscDb(as(reader), {QStringLiteral("export"), QStringLiteral("kennzahlen"), sheet});
        QVERIFY2(r.status == 0 && r.out.contains(QLatin1String("Wrote 325 lines")), qPrintable(r.out + r.err));
        r = bscDb(as(reader), {QStringLiteral("backup"), copy});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(bscDb(copy, {QStringLiteral("query"), QStringLiteral("select Nr from maßnahmen")}).out.count(QLatin1Char('\n')), 13);

        // One changed value in the sheet: the import would write it.
        QFile f(sheet);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray text = f.readAll();
        f.close();
        const QByteArray line = ",kz_ges_renta,2003,";
        const qsizetype at = text.indexOf(line);
        QVERIFY(at > 0);
        const qsizetype value = at + line.size();
        text.replace(value, text.indexOf(',', value) - value, "99");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        const QVariant before = [&] {
            const ProgramRun q = bscDb(server.address, {QStringLiteral("query"), QStringLiteral("select Ist_Wert_Q1 from kz_ges_renta where jahr=\"2003\"")});
            return q.out;
        }();
        for (const QStringList &args : {QStringList{QStringLiteral("import"), QStringLiteral("kennzahlen"), sheet, QStringLiteral("--yes")},
                                        QStringList{QStringLiteral("add-year"), QStringLiteral("2030")}}) {
            r = bscDb(as(reader), args);
            QVERIFY2(r.status == 1, qPrintable(args.join(QLatin1Char(' ')) + r.out + r.err));
            QVERIFY2(r.err.contains(QLatin1String("You may read this scorecard but not change it")),
                     qPrintable(args.join(QLatin1Char(' ')) + r.out + r.err));
        }
        QCOMPARE(bscDb(server.address, {QStringLiteral("query"), QStringLiteral("select Ist_Wert_Q1 from kz_ges_renta where jahr=\"2003\"")}).out,
                 before.toString());
        QCOMPARE(bscDb(server.address, {QStringLiteral("query"), QStringLiteral("select jahr from kz_liqui where jahr=\"2030\"")}).out,
                 QStringLiteral("Jahr\n"));

        for (const QStringList &args : {QStringList{QStringLiteral("query"), QStringLiteral("select * from kz_liqui")},
                                        QStringList{QStringLiteral("export"), QStringLiteral("massnahmen"), m_dir.filePath(QStringLiteral("n.csv"))},
                                        QStringList{QStringLiteral("check")}}) {
            r = bscDb(as(nobody), args);
            QVERIFY2(r.status == 1, qPrintable(args.join(QLatin1Char(' ')) + r.out + r.err));
            QVERIFY2((r.out + r.err).contains(QLatin1String("Permission refused")), qPrintable(r.out + r.err));
            QVERIFY2(!(r.out + r.err).contains(QLatin1String("does not exist")) && !(r.out + r.err).contains(QLatin1String("bsc-db init")),
                     qPrintable(r.out + r.err));
        }
    }

    void encryptedConnections_data()
    {
        QTest::addColumn<QString>("address");   // %1 role, %2 port, %3 database, %4 certificates
        QTest::addColumn<QString>("refusal");   // "" when it connects
        const QString verified = QStringLiteral("postgresql://%1@localhost:%2/%3?sslmode=verify-full&sslrootcert=%4/ca.crt");
        QTest::newRow("verify-full") << verified << "";
        QTest::newRow("verify-full by address")
            << QStringLiteral("postgresql://%1@127.0.0.1:%2/%3?sslmode=verify-full&sslrootcert=%4/ca.crt") << "";
        QTest::newRow("require") << QStringLiteral("postgresql://%1@localhost:%2/%3?sslmode=require") << "";
        QTest::newRow("wrong CA")
            << QStringLiteral("postgresql://%1@localhost:%2/%3?sslmode=verify-full&sslrootcert=%4/other-ca.crt")
            << "not signed by the CA that sslrootcert names";
        QTest::newRow("wrong host name")
            << QStringLiteral("postgresql://%1@db.example:%2/%3?hostaddr=127.0.0.1&sslmode=verify-full&sslrootcert=%4/ca.crt")
            << "made for another host name";
        QTest::newRow("missing CA file")
            << QStringLiteral("postgresql://%1@localhost:%2/%3?sslmode=verify-full&sslrootcert=%4/keine-ca.crt")
            << "the CA file that sslrootcert names does not exist";
        QTest::newRow("server wants encryption")
            << QStringLiteral("postgresql://%1@localhost:%2/%3?sslmode=disable") << "takes encrypted connections only";
    }
    void encryptedConnections()
    {
        QFETCH(QString, address);
        QFETCH(QString, refusal);
        QString tls, port;
        if (!tlsServer(tls, port))
            QSKIP("the test server has no encrypted listener (postgres-cluster.sh start DIR --tls)");
        PasswordRole role;
        ServerDatabase server;
        const QString database = role.own(server);
        const QString target = address.arg(role.name, port, database, tls);
        const RunSettings password{.set = {{QStringLiteral("PGPASSWORD"), role.password}}};
        const ProgramRun r = bscDb(target, {QStringLiteral("init")}, password);
        if (refusal.isEmpty()) {
            QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
            QVERIFY2(bscDb(target, {QStringLiteral("check")}, password).status == 0, qPrintable(r.out + r.err));
        } else {
            QCOMPARE(r.status, 1);
            // One line, naming its cause.
            QVERIFY2(r.err.contains(refusal) && r.err.count(QLatin1Char('\n')) == 1, qPrintable(r.err));
        }
    }

    // However the password is given, no command prints it: not in what it
    // reports, not in its faults, not in the addresses it names.
    void passwordsNeverAppear_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("address") << "address";
        QTest::newRow("PGPASSWORD") << "PGPASSWORD";
        QTest::newRow("pgpass") << "pgpass";
    }
    void passwordsNeverAppear()
    {
        QFETCH(QString, way);
        QString tls, port;
        if (!tlsServer(tls, port))
            QSKIP("the test server has no encrypted listener (postgres-cluster.sh start DIR --tls)");
        PasswordRole role;
        ServerDatabase server;
        const QString database = role.own(server);
        QTemporaryDir home;
        RunSettings settings{.set = {{QStringLiteral("HOME"), home.path()},
                                     {QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config"))}},
                             .unset = {QStringLiteral("PGPASSWORD"), QStringLiteral("PGPASSFILE")}};
        QString target = QStringLiteral("postgresql://%1@localhost:%2/%3?sslmode=verify-full&sslrootcert=%4/ca.crt")
                             .arg(role.name, port, database, tls);
        if (way == QLatin1String("address")) {
            target.replace(role.name + QLatin1Char('@'), role.name + QLatin1Char(':') + role.password + QLatin1Char('@'));
        } else if (way == QLatin1String("PGPASSWORD")) {
            settings.set.insert(QStringLiteral("PGPASSWORD"), role.password);
            settings.unset.removeAll(QStringLiteral("PGPASSWORD"));
        } else {
            QFile pgpass(home.filePath(QStringLiteral(".pgpass")));
            QVERIFY(pgpass.open(QIODevice::WriteOnly));
            pgpass.write(QStringLiteral("localhost:%1:*:%2:%3\n").arg(port, role.name, role.password).toUtf8());
            pgpass.close();
            pgpass.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        const QString sheet = home.filePath(QStringLiteral("k.csv"));
        const QString measures = home.filePath(QStringLiteral("m.csv"));
        const QString copy = home.filePath(QStringLiteral("copy.sqlite"));
        const QString empty = home.filePath(QStringLiteral("leer"));
        QDir().mkpath(empty);
        const QList<QStringList> commands = {
            {QStringLiteral("init"), QStringLiteral("--demo")},
            {QStringLiteral("init")},
            {QStringLiteral("path")},
            {QStringLiteral("query"), QStringLiteral("select * from kz_liqui where jahr=\"2005\"")},
            {QStringLiteral("query"), QStringLiteral("select * from keine_tabelle")},
            {QStringLiteral("check")},
            {QStringLiteral("upgrade")},
            {QStringLiteral("add-year"), QStringLiteral("2029")},
            {QStringLiteral("add-year"), QStringLiteral("1999")},
            {QStringLiteral("backup"), copy},
            {QStringLiteral("backup"), copy},
            {QStringLiteral("export"), QStringLiteral("kennzahlen"), sheet},
            {QStringLiteral("export"), QStringLiteral("massnahmen"), measures},
            {QStringLiteral("import"), QStringLiteral("kennzahlen"), sheet, QStringLiteral("--yes")},
            {QStringLiteral("import"), QStringLiteral("kennzahlen"), home.filePath(QStringLiteral("none.csv"))},
            {QStringLiteral("import-legacy"), empty, QStringLiteral("--yes")},
            {QStringLiteral("history")},
            {QStringLiteral("copy"), QStringLiteral("@"), home.filePath(QStringLiteral("copy2.sqlite"))},
            {QStringLiteral("copy"), home.filePath(QStringLiteral("copy.sqlite")), QStringLiteral("@")},
            {QStringLiteral("alias"), QStringLiteral("set"), QStringLiteral("@")},
            {QStringLiteral("alias")},
            {QStringLiteral("alias"), QStringLiteral("unset")},
            {QStringLiteral("--help")},
        };
        int succeeded = 0;
        for (QStringList args : commands) {
            args.replaceInStrings(QRegularExpression(QStringLiteral("^@$")), target);
            const ProgramRun r = bscDb(target, args, settings);
            succeeded += r.status == 0;
            QVERIFY2(!(r.out + r.err).contains(role.password), qPrintable(args.join(QLatin1Char(' ')) + QLatin1Char('\n') + r.out + r.err));
            QVERIFY2(r.status >= 0, qPrintable(args.join(QLatin1Char(' '))));
        }
        // It did connect: the commands that should, succeeded.
        QVERIFY2(succeeded >= 10, qPrintable(QString::number(succeeded)));
        // An import that changes a value names the database in its summary
        // lines, the dry run's and the written one's.
        {
            QFile f(sheet);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QList<QByteArray> lines = f.readAll().split('\n');
            f.close();
            QList<QByteArray> fields = lines[1].trimmed().split(',');
            fields.last() = "4711";
            lines[1] = fields.join(',') + "\r";
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(lines.join('\n'));
        }
        for (const QStringList &args : {QStringList{QStringLiteral("import"), QStringLiteral("kennzahlen"), sheet},
                                        QStringList{QStringLiteral("import"), QStringLiteral("kennzahlen"), sheet,
                                                    QStringLiteral("--yes")}}) {
            const ProgramRun r = bscDb(target, args, settings);
            QVERIFY2(r.status == 0 && r.out.contains(QLatin1String("1 change")), qPrintable(r.out + r.err));
            QVERIFY2(!(r.out + r.err).contains(role.password), qPrintable(r.out + r.err));
        }
        // A wrong password is refused without naming either.
        settings.set.insert(QStringLiteral("PGPASSWORD"), QStringLiteral("Falsch-") + role.password);
        settings.unset.removeAll(QStringLiteral("PGPASSWORD"));
        QFile::remove(home.filePath(QStringLiteral(".pgpass")));
        QString wrong = target;
        wrong.replace(role.password, QStringLiteral("Falsch-") + role.password);
        const ProgramRun r = bscDb(wrong, {QStringLiteral("check")}, settings);
        QCOMPARE(r.status, 1);
        QVERIFY2(!(r.out + r.err).contains(role.password), qPrintable(r.out + r.err));
    }

    // A connection option whose value holds blanks reaches the server whole.
    void connectionOptionsWithBlanksArePassedWhole()
    {
        ServerDatabase server;
        serverSql(server.address, {QStringLiteral("CREATE SCHEMA nebenan")});
        const QString address = server.address + QStringLiteral("&options=-c%20search_path%3Dnebenan");
        ProgramRun r = bscDb(address, {QStringLiteral("init")});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        r = bscDb(address, {QStringLiteral("check")});
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
        // The tables are in that schema, not in the default one.
        r = bscDb(server.address, {QStringLiteral("query"), QStringLiteral("select Jahr from kz_liqui")});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QLatin1String("Table does not exist")), qPrintable(r.err));
    }

    // A row another user holds is reported within the lock wait, and the
    // same change goes through once it is free.
    void rowHeldByAnotherUser()
    {
        TestDatabase db;
        Table t(db.connection(), QStringLiteral("Table1"));
        t.setTableName(QStringLiteral("kz_liqui.db"));
        t.open();
        QVERIFY(t.locate(QStringLiteral("jahr"), QStringLiteral("2006")));
        t.edit();
        t.setText(QStringLiteral("Ist_Wert_Q2"), QStringLiteral("12"));
        OtherUser other(db);
        other.holdRow(QStringLiteral("kz_liqui"), QStringLiteral("2006"));
        const QString error = errorOf([&] { t.post(); });
        QVERIFY2(error.contains(QLatin1String("locked by another")), qPrintable(error));
        other.release();
        t.post();
        QCOMPARE(db.value(QStringLiteral("SELECT \"Ist_Wert_Q2\" FROM kz_liqui WHERE \"Jahr\"='2006'")).toInt(), 12);
    }

    // A lost connection is reported clearly and opened again at the next command.
    void lostConnectionIsReportedAndReopened()
    {
        TestDatabase db;
        Query q(db.connection(), QStringLiteral("Query1"));
        q.setSql(QStringLiteral("select * from kz_liqui where jahr=\"2005\""));
        q.open();
        QCOMPARE(q.asText(QStringLiteral("Jahr")), QStringLiteral("2005"));
        QSqlQuery backend(db.database().connection());
        QVERIFY(backend.exec(QStringLiteral("SELECT pg_backend_pid()")) && backend.next());
        const int server = backend.value(0).toInt();
        backend.finish();
        db.sql(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(server));
        const QString error = errorOf([&] { q.refresh(); });
        QVERIFY2(error.contains(QLatin1String("connection to the database server was lost")), qPrintable(error));
        // One line, without the driver's words.
        QVERIFY2(!error.contains(QLatin1Char('\n')) && !error.contains(QLatin1String("terminat")), qPrintable(error));
        q.close();
        q.open();   // the next command opens it again
        QCOMPARE(q.asText(QStringLiteral("Jahr")), QStringLiteral("2005"));
    }

    // The server keeps the history: with the README's roles an editor can
    // neither add, change nor remove a history row, and a change made with
    // psql is recorded with the editor's role and the source "sql", the
    // program's own with its source. An older database is brought to this
    // by upgrade, and check warns until then.
    void theServerKeepsTheHistory()
    {
        ServerDatabase server;
        QCOMPARE(bscDb(server.address, {QStringLiteral("init")}).status, 0);
        const QString editor = QStringLiteral("bsc_anna_%1").arg(QCoreApplication::applicationPid());
        serverSql(server.address,
                  {QStringLiteral("CREATE ROLE %1 LOGIN").arg(editor),
                   QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1").arg(editor),
                   QStringLiteral("GRANT INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1").arg(editor),
                   QStringLiteral("GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO %1").arg(editor),
                   QStringLiteral("REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON bsc_history FROM %1").arg(editor)});
        const OnExit dropped([&] {
            serverSql(server.address, {QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %1").arg(editor),
                                       QStringLiteral("REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM %1").arg(editor),
                                       QStringLiteral("DROP ROLE %1").arg(editor)});
        });
        QString address = server.address;
        address.replace(QStringLiteral("://postgres@"), QStringLiteral("://%1@").arg(editor));
        QVERIFY(address.contains(editor));
        auto psql = [&](const QString &sql) {
            return runProgram(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                                                       QStringLiteral("-c"), sql, address});
        };
        const QString columns = QStringLiteral("(time_utc, user_name, source, table_name, row_key, column_name, old_value, new_value)");
        for (const QString &forged : {
                 QStringLiteral("INSERT INTO bsc_history %1 VALUES ('2001-01-01T00:00:00.000Z', 'chef', 'dialog', 'kz_liqui', '2005', "
                                "'Ist_Wert_Q1', NULL, '1')").arg(columns),
                 QStringLiteral("INSERT INTO bsc_history (id, time_utc) OVERRIDING SYSTEM VALUE VALUES (1, 'x')"),
                 QStringLiteral("UPDATE bsc_history SET user_name = 'chef'"),
                 QStringLiteral("DELETE FROM bsc_history"),
                 QStringLiteral("TRUNCATE bsc_history")}) {
            const ProgramRun r = psql(forged);
            QVERIFY2(r.status != 0 && r.err.contains(QLatin1String("permission denied")), qPrintable(forged + r.out + r.err));
        }
        ProgramRun r = psql(QStringLiteral("UPDATE kz_liqui SET \"Ist_Wert_Q1\" = 42 WHERE \"Jahr\" = '2005'"));
        QVERIFY2(r.status == 0, qPrintable(r.err));
        r = bscDb(address, {QStringLiteral("history"), QStringLiteral("--csv")});
        QCOMPARE(r.status, 0);
        QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[1].section(QLatin1Char(','), 1), editor + QStringLiteral(",sql,kz_liqui,2005,Ist_Wert_Q1,,42"));

        // The program's own write: its source, the editor's role.
        const QString sheet = QDir(m_dir.path()).filePath(QStringLiteral("kz.csv"));
        QVERIFY(bscDb(address, {QStringLiteral("export"), QStringLiteral("kennzahlen"), sheet, QStringLiteral("--year"),
                                QStringLiteral("2005")}).status == 0);
        {
            QFile f(sheet);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QByteArray bytes = f.readAll().replace(",42,", ",43,");
            f.close();
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        r = bscDb(address, {QStringLiteral("import"), QStringLiteral("kennzahlen"), sheet, QStringLiteral("--yes")});
        QVERIFY2(r.status == 0, qPrintable(r.out + r.err));
        r = bscDb(address, {QStringLiteral("history"), QStringLiteral("--csv")});
        lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[1].section(QLatin1Char(','), 1), editor + QStringLiteral(",import,kz_liqui,2005,Ist_Wert_Q1,42,43"));
        r = bscDb(address, {QStringLiteral("check")});
        QVERIFY2(!r.out.contains(QLatin1String("WARNING")), qPrintable(r.out));

        // A database as the last version left it: the program recorded, and
        // the README granted the editors INSERT.
        serverSql(server.address, {QStringLiteral("DROP FUNCTION bsc_history_record() CASCADE"),
                                   QStringLiteral("GRANT INSERT ON bsc_history TO %1").arg(editor)});
        r = bscDb(server.address, {QStringLiteral("check")});
        QVERIFY2(r.out.contains(QLatin1String("the server does not record changes itself")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QStringLiteral("bsc_history can be written by %1").arg(editor)), qPrintable(r.out));
        r = bscDb(server.address, {QStringLiteral("upgrade")});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(QLatin1String("the server records every change")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QStringLiteral("taken from %1").arg(editor)), qPrintable(r.out));
        r = bscDb(server.address, {QStringLiteral("check")});
        QVERIFY2(!r.out.contains(QLatin1String("WARNING")), qPrintable(r.out));
        QVERIFY(psql(QStringLiteral("INSERT INTO bsc_history (source) VALUES ('x')")).status != 0);
    }
};

QTEST_GUILESS_MAIN(TestPostgres)
#include "tst_postgres.moc"
