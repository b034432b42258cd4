// The task pane inside Excel: the calculator page, less its "Link to this
// page" (a pane's address means nothing in a workbook), with a button that
// puts the state shown into the sheet as a formula at the selected cell:
// =KORVA.STATEOF("PH", 10, 250, 1), which spills every property (name,
// value, unit) from there and computes again with the workbook. Outside
// Excel (the page opened in a browser, or Office's script unreachable) the
// page stays as it is.

// The manifest's Functions.Namespace, which Excel puts before every name.
const namespace = "KORVA";

const byId = (id) => document.getElementById(id);

// The formula of the state the page shows, or null when it shows none: the
// page keeps the inputs of the shown state on its table (calculator.mjs).
function stateFormula() {
  const { pair, units, a, b } = byId("properties").dataset;
  return pair === undefined ? null : `=${namespace}.STATEOF("${pair}", ${a}, ${b}, ${units})`;
}

function say(status, text, isError) {
  status.textContent = text;
  status.classList.toggle("error", isError);
}

async function putIntoSheet(status) {
  const formula = stateFormula();
  if (formula === null) {
    say(status, "There is no state to put into the sheet: compute one first.", true);
    return;
  }
  try {
    await Excel.run(async (context) => {
      const cell = context.workbook.getSelectedRange().getCell(0, 0);
      cell.formulas = [[formula]];
      cell.load("address");
      await context.sync();
      say(status, `${formula} is in ${cell.address}: every property spills from there, a row each (name, value, unit).`, false);
    });
  } catch (e) {
    say(status, `Excel did not take the formula (${e.message}); select a cell and try again.`, true);
  }
}

function inExcel() {
  byId("permalink").hidden = true;
  const button = document.createElement("button");
  button.type = "button";
  button.id = "put-into-sheet";
  button.textContent = "Put this state into the sheet";
  const status = document.createElement("p");
  status.id = "sheet-status";
  status.setAttribute("role", "status");
  status.setAttribute("aria-live", "polite");
  button.addEventListener("click", () => putIntoSheet(status));
  byId("permalink").after(button);
  byId("state-form").after(status);
}

if (typeof Office !== "undefined" && typeof Office.onReady === "function") {
  Office.onReady((info) => {
    if (info && info.host === Office.HostType.Excel) {
      inExcel();
    }
  });
}
