/*
 * Table-driven test of the three FormValidators functions. Each row names a validator, an input
 * and the expected message, where an empty message means the input passes. The single test
 * function picks the function to call from the row's validator name.
 */
#include "helpers/form_validators.h"

#include <QTest>

class FormValidatorsTest : public QObject
{
    Q_OBJECT
private slots:
    void validators_data();
    void validators();
};

// Rows sit on both sides of each limit. Passwords fail at five characters and pass at six. Names
// fail at two and pass at three. For e-mail, a missing dot after the @ fails and so does a doubled
// @, but words after a valid address still pass.
void FormValidatorsTest::validators_data()
{
    QTest::addColumn<QString>("validator");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty e-mail") << "email"
                                  << ""
                                  << "Email is required";
    QTest::newRow("no dot after the @") << "email"
                                        << "ada@example"
                                        << "Enter a valid email";
    QTest::newRow("two @") << "email"
                           << "ada@@example.org"
                           << "Enter a valid email";
    QTest::newRow("plain address") << "email"
                                   << "ada@example.org"
                                   << "";
    QTest::newRow("anything may follow") << "email"
                                         << "ada@example.org and more words"
                                         << "";
    QTest::newRow("empty password") << "password"
                                    << ""
                                    << "Password is required";
    QTest::newRow("five characters") << "password"
                                     << "12345"
                                     << "Password must be at least 6 characters";
    QTest::newRow("six characters") << "password"
                                    << "123456"
                                    << "";
    QTest::newRow("empty name") << "name"
                                << ""
                                << "Name is required";
    QTest::newRow("two letters") << "name"
                                 << "Al"
                                 << "Name must be at least 3 characters";
    QTest::newRow("three letters") << "name"
                                   << "Ali"
                                   << "";
}

void FormValidatorsTest::validators()
{
    QFETCH(QString, validator);
    QFETCH(QString, value);
    QFETCH(QString, message);
    // Any validator name other than "email" or "password" falls through to validateName. A new row
    // must therefore use one of the three names already in the data, or it will be checked as a
    // name.
    const QString found = validator == "email" ? FormValidators::validateEmail(value)
        : validator == "password"              ? FormValidators::validatePassword(value)
                                               : FormValidators::validateName(value);
    QCOMPARE(found, message);
}

QTEST_GUILESS_MAIN(FormValidatorsTest)
#include "form_validators_test.moc"
