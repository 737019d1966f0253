export * from './FakeWorkspaceServer';
export { mswHandlers } from './mswHandlers';
export { WorkspaceEventHub, type WorkspaceEventConnection } from './workspaceEvents';
export { FakeAgentRuns, type FakeAgentRun, type FakeRunEvent } from './agentRuns';
export { FakeAuthService, type FakeAccessMode, type FakeMember, type FakePreparationAnswer } from './auth';
export { FakeDesktopSignIn, FakeEmailVerification, maskEmail } from './desktopSignIn';
export {
  FakeUploads,
  type FakeInitItem,
  type FakePartFault,
  type FakePartRequest,
  type FakeUploadLimits,
  type FakeUploadSession,
  type FakeUploadStatus,
} from './uploads';
