// Every route module of the stand-in. A subsystem adds its endpoints as one more module here.

import * as account from "./account.mjs";
import * as auth from "./auth.mjs";
import * as chat from "./chat.mjs";
import * as code from "./code.mjs";
import * as codeComputers from "./codeComputers.mjs";
import * as codeSessions from "./codeSessions.mjs";
import * as control from "./control.mjs";
import * as connectors from "./connectors.mjs";
import * as conversations from "./conversations.mjs";
import * as library from "./library.mjs";
import * as settings from "./settings.mjs";
import * as taskbrowser from "./taskbrowser.mjs";
import * as updates from "./updates.mjs";
import * as work from "./work.mjs";
import * as workScript from "./workScript.mjs";
import * as workSessions from "./workSessions.mjs";

export const routeModules = [
  control,
  account,
  auth,
  chat,
  code,
  conversations,
  work,
  updates,
  library,
  settings,
  taskbrowser,
  connectors,
  workScript,
  codeSessions,
  codeComputers,
  workSessions,
];
