import { describe, expect, it } from "vitest";
import { describeCron } from "./describeCron";
import { ErroCron } from "./ErroCron";

describe("describeCron", () => {
  it.each<[string, string]>([
    ["0 9 * * *", "Todos os dias às 9h"],
    ["30 8 * * 1-5", "Dias úteis às 8h30"],
    ["0 10 * * 1", "Todas as segundas-feiras às 10h"],
    ["0 9 1 * *", "No dia 1 de cada mês às 9h"],
    ["*/15 * * * *", "A cada 15 minutos"],
    ["0 * * * *", "De hora a hora"],
    ["15 */3 * * *", "A cada 3 horas, ao minuto 15"],
    ["0 8,12,18 * * *", "Todos os dias às 8h, 12h e 18h"],
    ["30 8-20 * * *", "De hora a hora das 8h30 às 20h30"],
    ["*/10 9-17 * * 1-5", "Dias úteis, a cada 10 minutos, das 9h às 17h"],
    ["0 9 * * 1,3,5", "Às segundas, quartas e sextas às 9h"],
    ["0 9 * * 2-4", "De terça a quinta às 9h"],
    ["0 9 1-7 * 1", "Do dia 1 ao dia 7 de cada mês ou todas as segundas-feiras às 9h"],
    ["0 9 * 6-8 *", "Todos os dias de junho a agosto às 9h"],
    ["@weekly", "Todos os domingos às 0h"],
    // Beyond the documented examples, one per remaining rule.
    ["* * * * *", "A cada minuto"],
    ["5 * * * *", "De hora a hora, ao minuto 5"],
    ["0 */2 * * *", "A cada 2 horas"],
    ["0,30 9 * * *", "Todos os dias às 9h e 9h30"],
    ["0,15,30,45,50 9 * * *", "Aos minutos 0, 15, 30, 45 e 50 às 9h"],
    ["0,30 8-18 * * *", "Aos minutos 0 e 30, das 8h às 18h"],
    ["0,30 * * * *", "Aos minutos 0 e 30"],
    ["*/20 8,20 * * *", "A cada 20 minutos às 8h e 20h"],
    ["0 0,2,4,6,8,10,12 * * *", "Aos minutos 0 às 0h, 2h, 4h, 6h, 8h, 10h e 12h"],
    ["0 10 * * 6,0", "Fins de semana às 10h"],
    ["0 10 * * 6", "Todos os sábados às 10h"],
    ["0 10 * * 0-6", "Todos os dias às 10h"],
    ["0 7 * * 1,2,4", "Às segundas, terças e quintas às 7h"],
    ["0 9 1,15 * *", "Nos dias 1 e 15 de cada mês às 9h"],
    ["0 9 1 1,7 *", "No dia 1 em janeiro e julho às 9h"],
    ["0 9 * 3-5 1", "Todas as segundas-feiras de março a maio às 9h"],
    ["0 9 * 12 *", "Todos os dias em dezembro às 9h"],
    ["*/5 * * 1 *", "Todos os dias em janeiro, a cada 5 minutos"],
    ["0 0 29 2 *", "No dia 29 em fevereiro às 0h"],
  ])("%j", (expression, text) => {
    expect(describeCron(expression)).toBe(text);
  });

  it("throws the parser's error for a bad expression", () => {
    expect(() => describeCron("0 25 * * *")).toThrow(ErroCron);
  });
});
