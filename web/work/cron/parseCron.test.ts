import { describe, expect, it } from "vitest";
import { ErroCron } from "./ErroCron";
import { isValidCron, matchesDay, parseCron } from "./parseCron";

function errorOf(expression: unknown): string {
  try {
    parseCron(expression);
  } catch (error) {
    expect(error).toBeInstanceOf(ErroCron);
    expect((error as Error).name).toBe("ErroCron");
    return (error as Error).message;
  }
  throw new Error(`${String(expression)} was accepted`);
}

const FIVE_FIELDS = "Uma expressão cron tem 5 campos: minuto, hora, dia do mês, mês e dia da semana.";

describe("parseCron errors", () => {
  it.each<[unknown, string]>([
    ["", "Falta a expressão cron."],
    ["   \t\n ", "Falta a expressão cron."],
    [null, "Falta a expressão cron."],
    [undefined, "Falta a expressão cron."],
    [59, "Falta a expressão cron."],
    [`0 9 * * ${"1,".repeat(60)}1`, "Expressão cron demasiado longa."],
    ["@foo", "Atalho desconhecido: @foo."],
    ["@Weekly x", "Atalho desconhecido: @Weekly x."],
    ["@constructor", "Atalho desconhecido: @constructor."],
    ["0 9 * *", FIVE_FIELDS],
    ["0 9 * * * *", FIVE_FIELDS],
    ["0 24 * * *", "O hora tem de estar entre 0 e 23 (veio 24)."],
    ["60 * * * *", "O minuto tem de estar entre 0 e 59 (veio 60)."],
    ["0 0 0 * *", "O dia do mês tem de estar entre 1 e 31 (veio 0)."],
    ["0 0 32 * *", "O dia do mês tem de estar entre 1 e 31 (veio 32)."],
    ["0 0 * 13 *", "O mês tem de estar entre 1 e 12 (veio 13)."],
    ["0 0 * * 8", "O dia da semana tem de estar entre 0 e 7 (veio 8)."],
    ["x 9 * * *", "Valor inválido «x» no campo minuto."],
    ["0 9 * * 1.5", "Valor inválido «1.5» no campo dia da semana."],
    ["0 9 * * 001", "Valor inválido «001» no campo dia da semana."],
    ["JAN 9 * * *", "Valor inválido «JAN» no campo minuto."],
    ["0 9 * MON *", "Valor inválido «MON» no campo mês."],
    ["0 9 * * MONDAY", "Valor inválido «MONDAY» no campo dia da semana."],
    ["0 9 * * 5-1", "Intervalo ao contrário em «5-1» (usa 1-5 ou uma lista)."],
    ["0 9 * * FRI-MON", "Intervalo ao contrário em «FRI-MON» (usa MON-FRI ou uma lista)."],
    ["0 9/0 * * *", "Passo inválido em «9/0»."],
    ["*/100 * * * *", "Passo inválido em «*/100»."],
    ["*/x * * * *", "Passo inválido em «*/x»."],
    ["*/ * * * *", "Passo inválido em «*/»."],
    ["*/2/3 * * * *", "Passo inválido em «*/2/3»."],
    ["0 9 ,1 * *", "Lista vazia no campo dia do mês."],
    ["0 9 1, * *", "Lista vazia no campo dia do mês."],
    ["0 9 1-2-3 * *", "Intervalo inválido em «1-2-3»."],
    ["0 9 -5 * *", "Intervalo inválido em «-5»."],
    ["0 9 5- * *", "Intervalo inválido em «5-»."],
    ["0 9 *-5 * *", "Valor inválido «*» no campo dia do mês."],
  ])("%j", (expression, message) => {
    expect(errorOf(expression)).toBe(message);
  });

  it("measures the length after collapsing white space", () => {
    const expression = `10 9 * * 1${",1".repeat(55)}`;
    expect(expression).toHaveLength(120);
    expect(isValidCron(`  ${expression.replace(/ /g, "   ")}  `)).toBe(true);
    expect(errorOf(`${expression}1`)).toBe("Expressão cron demasiado longa.");
  });
});

describe("parseCron values", () => {
  it("collapses white space and reads names in any case", () => {
    const parsed = parseCron("  0   9 * *  mon-FRI ");
    expect(parsed.fonte).toBe("0 9 * * mon-FRI");
    expect(parsed.campos).toEqual(["0", "9", "*", "*", "mon-FRI"]);
    expect(parsed.diasSemana).toEqual([1, 2, 3, 4, 5]);
    expect(parsed.semanaLivre).toBe(false);
    expect(parsed.diaLivre).toBe(true);
  });

  it.each<[string, keyof ReturnType<typeof parseCron>, number[]]>([
    ["*/15 * * * *", "minutos", [0, 15, 30, 45]],
    ["5/20 * * * *", "minutos", [5, 25, 45]],
    ["0 1-5/2,3,22 * * *", "horas", [1, 3, 5, 22]],
    ["0 0 * * *", "diasSemana", [0, 1, 2, 3, 4, 5, 6]],
    ["0 0 * * 7", "diasSemana", [0]],
    ["0 0 * * 5-7", "diasSemana", [0, 5, 6]],
    ["0 0 * * 1/2", "diasSemana", [1, 3, 5]],
    ["0 0 * * sun,SAT", "diasSemana", [0, 6]],
    ["0 0 * jan-Mar,DEC *", "meses", [1, 2, 3, 12]],
    ["0 0 31,1,15,1 * *", "dias", [1, 15, 31]],
  ])("%j gives %s", (expression, key, values) => {
    expect(parseCron(expression)[key]).toEqual(values);
  });

  it("reads 7 as Sunday", () => {
    const seven = parseCron("0 9 * * 7");
    const zero = parseCron("0 9 * * 0");
    expect(seven.diasSemana).toEqual(zero.diasSemana);
  });

  it.each<[string, string]>([
    ["@hourly", "0 * * * *"],
    ["@DAILY", "0 0 * * *"],
    ["@midnight", "0 0 * * *"],
    ["  @weekly ", "0 0 * * 0"],
    ["@monthly", "0 0 1 * *"],
    ["@yearly", "0 0 1 1 *"],
    ["@annually", "0 0 1 1 *"],
  ])("expands %j", (alias, fonte) => {
    expect(parseCron(alias).fonte).toBe(fonte);
  });

  it("counts a field as free when it begins with a star", () => {
    expect(parseCron("0 0 */2 * 1")).toMatchObject({ diaLivre: true, semanaLivre: false });
    expect(parseCron("0 0 1 * */2")).toMatchObject({ diaLivre: false, semanaLivre: true });
  });
});

describe("matchesDay", () => {
  // 2025-06-02 is a Monday.
  it.each<[string, number, number, number, boolean]>([
    ["0 0 * * *", 6, 2, 1, true],
    ["0 0 * 7 *", 6, 2, 1, false],
    ["0 0 * * 1", 6, 2, 1, true],
    ["0 0 * * 2", 6, 2, 1, false],
    ["0 0 2 * *", 6, 2, 1, true],
    ["0 0 3 * *", 6, 2, 1, false],
    ["0 0 3 * 1", 6, 2, 1, true],
    ["0 0 2 * 5", 6, 2, 1, true],
    ["0 0 3 * 5", 6, 2, 1, false],
    ["0 0 */2 * 1", 6, 3, 2, false],
    ["0 0 3 * */2", 6, 3, 2, true],
  ])("%j on %i/%i (weekday %i): %s", (expression, month, day, weekday, matches) => {
    expect(matchesDay(parseCron(expression), month, day, weekday)).toBe(matches);
  });
});
