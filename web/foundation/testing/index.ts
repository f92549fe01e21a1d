// Test helpers for every subsystem's tests; never imported by product code.
export { installFakeBridge } from "./fakeBridge";
export type { FakeBridge, FakeCommand } from "./fakeBridge";
export { scriptedStream, sseResponse } from "./sseResponse";
export type { ScriptedStream, StreamScript } from "./sseResponse";
export { recordingFetch } from "./recordingFetch";
export type { RecordedRequest, RecordingFetch } from "./recordingFetch";
export { fakeBoxLayout } from "./fakeBoxLayout";
export type { FakeBoxLayout } from "./fakeBoxLayout";
export { fakeFlowLayout } from "./fakeFlowLayout";
export type { FakeFlowLayout } from "./fakeFlowLayout";
export { Opening, openFromButton, pressOutsideOntoNothing } from "./focusFixtures";
