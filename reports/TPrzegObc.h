#pragma once
// The loads window: what the daily cards of the period computed by the sums window add up
// to. Pages: the loads by cost centre, department and order with who worked them and when
// (with a filter), the totals of every hour class with their people and days, pie charts of
// the hour kinds for the group and per employee, the bar and line charts of the loads, and in
// the emergency-overtime mode each employee's overtime against hours taken off. Modal; it
// deletes the period's working tables when it closes, whichever way.
#include "PeriodLoads.h"
#include "Report.h"

#include <QDialog>

#include <set>
#include <vector>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

QT_BEGIN_NAMESPACE
class QChartView;
QT_END_NAMESPACE

namespace ewidor {

class TPrzegObc : public QDialog {
    Q_OBJECT
public:
    // `loads` is opened on the period's tables; `today` dates the printouts.
    TPrzegObc(const Session& session, PeriodLoads loads, Prompter& prompter, const xb::Date& today,
              QWidget* parent = nullptr);
    ~TPrzegObc() override;

    const PeriodLoads& Loads() const { return loads_; }
    const LoadFilter& Filter() const { return filter_; }
    // The help topic of the active page (363 until the first change of page).
    int HelpTopic() const { return helpTopic_; }

    // The filter toggle and the choice in one of its lists (by the entry's index).
    void SetFilterOn(bool on);
    void ChooseInFilter(QComboBox* list, int index);
    // Shows the class of "&Suma godzin" whose button is `button`.
    void ChooseClass(const std::string& button);
    void ChooseBalance(BalanceFilter filter);
    // The loads as filtered (page of the loads) or the balance (overtime page) to a file;
    // ".xlsx" a workbook, anything else CSV.
    bool Export(const std::string& path);
    // The two charts of the charts page as PNG files: `stem` + "-slupki.png" and "-miesiace.png".
    bool SaveCharts(const std::string& stem);
    Report LoadsReport() const;
    Report BalanceReport() const;

    QLabel* EtTytul;
    QTabWidget* Strony;
    QWidget *StrObc, *StrSuma, *StrGrupa, *StrPrac, *StrWykresy, *StrNadl;
    // Loads.
    QPushButton* PcFiltr;
    QWidget* PanelFiltr;
    QComboBox *ListaSK, *ListaODZ, *ListaZL;
    QTableWidget *SiatkaObc, *SiatkaLud, *SiatkaKiedy;
    QLabel *EtNaSK, *EtPrzepracowal;
    // Class totals.
    std::vector<QPushButton*> PcKlasy;
    std::vector<QLabel*> EtKlasy;
    QLabel *EtKlasa, *EtKto;
    QTableWidget *SiatkaKto, *SiatkaGodKiedy;
    // Statistics.
    QChartView *WykresGrupy = nullptr, *WykresPrac = nullptr;
    QListWidget* ListaPrac = nullptr;
    // Charts of the loads.
    QComboBox* RodzajSlupkow;
    QChartView *WykresSlupki, *WykresMiesiace;
    QPushButton *PcZapiszPng, *PcWydrukObc;
    // Overtime balance.
    QRadioButton *RbWszyscy, *RbNadliczbowe, *RbOdbierane;
    QTableWidget* SiatkaNadg;
    QPushButton* PcWydrukNadg;
    QPushButton *PcKoniec, *PcPomoc, *EksportCsv, *EksportXlsx;

protected:
    void done(int result) override;

private:
    QWidget* loadsPage();
    QWidget* sumsPage();
    QWidget* statsPage(bool perEmployee);
    QWidget* chartsPage();
    QWidget* balancePage();
    void pageShown(QWidget* page);
    void fillClasses();
    void fillStatistics();
    void showLoads();
    void showEmployees();
    void showDays();
    void showClassEmployees();
    void showClassDays();
    void showEmployeeStats();
    void showCharts();
    void showBalance();
    void applyFilter();
    bool mayAct();
    void print(const Report& report);
    const LoadRow* currentLoad() const;

    const Session& session_;
    PeriodLoads loads_;
    Prompter& prompter_;
    xb::Date today_;
    LoadFilter filter_;
    FilterLists lists_;
    std::vector<LoadRow> shownLoads_;
    std::vector<EmployeeTime> shownPeople_, shownClassPeople_;
    std::vector<EmployeeStats> employeeStats_;
    const HourClass* class_ = nullptr;
    BalanceFilter balance_ = BalanceFilter::All;
    int helpTopic_ = 363;
    std::set<QWidget*> filled_;
    QGridLayout* classGrid_ = nullptr;
    bool closed_ = false;
};

} // namespace ewidor
