export const defaultTimeZone = "Europe/Lisbon";

export const cronAliases: Readonly<Record<string, string>> = {
  "@hourly": "0 * * * *",
  "@daily": "0 0 * * *",
  "@midnight": "0 0 * * *",
  "@weekly": "0 0 * * 0",
  "@monthly": "0 0 1 * *",
  "@yearly": "0 0 1 1 *",
  "@annually": "0 0 1 1 *",
};

export type SchedulePresetId = "diario" | "uteis" | "segundas" | "mensal";

export interface SchedulePreset {
  readonly id: SchedulePresetId;
  readonly label: string;
  readonly cron: string;
}

export const schedulePresets: readonly SchedulePreset[] = [
  { id: "diario", label: "Todos os dias às 9h", cron: "0 9 * * *" },
  { id: "uteis", label: "Dias úteis às 8h30", cron: "30 8 * * 1-5" },
  { id: "segundas", label: "Todas as segundas às 10h", cron: "0 10 * * 1" },
  { id: "mensal", label: "No dia 1 de cada mês", cron: "0 9 1 * *" },
];

export const scheduleTimeZones: readonly string[] = [
  "Europe/Lisbon",
  "Atlantic/Madeira",
  "Atlantic/Azores",
  "Europe/London",
  "Europe/Madrid",
  "Europe/Paris",
  "America/Sao_Paulo",
  "UTC",
];
