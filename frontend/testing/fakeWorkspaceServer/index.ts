// The fake workspace server: the server, its areas, and its handlers for msw.
export { FakeWorkspaceServer, type FakeHold, type FakeWorkspaceServerOptions } from './FakeWorkspaceServer';
export { FAKE_SERVER_AREAS, type FakeServerAreas } from './fakeServerAreas';
export {
  SESSION_COOKIE,
  apiError,
  json,
  readBody,
  type FakeOrganization,
  type FakeServer,
  type FakeServerArea,
  type FakeSession,
  type FakeUser,
  type RecordedRequest,
  type RouteContext,
  type RouteHandler,
  type RouteOptions,
} from './fakeServerKit';
export { mswHandlers } from './mswHandlers';
export { WorkspaceEventHub, type WorkspaceEventConnection } from './workspaceEvents';
export { FakeAgentRuns, type FakeAgentRun, type FakeRunEvent } from './agentRuns';
export { FakeAuthService, type FakeMember, type FakePreparationAnswer } from './auth';
export {
  FakeAccessService,
  type FakeAccessMode,
  type FakeAccessNotification,
  type FakeApplicationStatus,
  type FakeBetaApplication,
  type FakeInvitation,
} from './access';
export {
  FAKE_GOOGLE_ORIGIN,
  FakeSignInMethods,
  PROOF_LIFETIME_MS,
  type FakeGoogleOutcome,
  type FakeSignInMethodAction,
  type FakeVerificationEmail,
} from './signInMethods';
export { FakeDesktopSignIn, FakeEmailVerification, maskEmail } from './desktopSignIn';
export { FakeChats, type FakeChat, type FakeChatMessage } from './chats';
export { FakeProjects, type FakeProject } from './projects';
export { FakeDocuments, type FakeDocument, type FakeDocumentFolder, type FakeDocumentUploadRequest } from './documents';
export {
  FakeUploads,
  type FakeInitItem,
  type FakePartFault,
  type FakePartRequest,
  type FakeUploadLimits,
  type FakeUploadSession,
  type FakeUploadStatus,
} from './uploads';
export { FakeProjectApps, type FakeApp, type FakeParameterTable } from './projectApps';
export { FakeProjectAgents, type FakeAgent } from './projectAgents';
export { FakeAgentSchedules, type FakeAgentSchedule, type FakeAgentScheduleReceipt, type FakeAgentScheduleWrite } from './agentSchedules';
export { FakeProjectAutomations, type FakeAutomation } from './projectAutomations';
