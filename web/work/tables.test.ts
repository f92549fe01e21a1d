import { describe, expect, it } from "vitest";
import { scheduleTimeZones, schedulePresets } from "./cron/cronTables";
import { isValidCron } from "./cron/parseCron";
import { isValidTimeZone } from "./cron/zonedTime";
import { startSiteHint, taskTemplates } from "./texts";

describe("fixed tables", () => {
  it("have unique ids and texts in every entry", () => {
    for (const table of [
      taskTemplates.map((t) => [t.id, t.titulo, t.pedido]),
      schedulePresets.map((p) => [p.id, p.label, p.cron]),
    ]) {
      expect(new Set(table.map(([id]) => id)).size).toBe(table.length);
      expect(table.every((row) => row.every((text) => text !== ""))).toBe(true);
    }
    expect(new Set(scheduleTimeZones).size).toBe(scheduleTimeZones.length);
  });

  it("offer only presets and zones that the cron library reads", () => {
    expect(schedulePresets.every((preset) => isValidCron(preset.cron))).toBe(true);
    expect(scheduleTimeZones.every((zone) => isValidTimeZone(zone))).toBe(true);
  });

  it("give the start-site hint an https example", () => {
    expect(startSiteHint).toMatch(
      /^Diz-me em que site começar — por exemplo: «Compara os preços destes auscultadores em https:\/\/\S+»\. Por agora/,
    );
  });
});
