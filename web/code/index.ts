export { DESTRUTIVO, classifyCommand, recursiveRemovalReason, recursiveRemovalTargets } from "./classifyCommand";
export { commandBaseName, splitShellCommands, stripCommandPrefixes } from "./shellWords";
export { DiretorioTrabalho } from "./workingFolder";
export type { Segmentos } from "./workingFolder";
export { parseTodos, planStatus } from "./planItems";
export type { PlanItem, PlanStatus } from "./planItems";
