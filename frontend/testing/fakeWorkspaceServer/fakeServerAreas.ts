// The areas of the fake workspace server, installed in this order (a later route with the same
// method and path wins). A new area is one line here: its name becomes a field of the server.
import { FakeAccessService } from './access';
import { FakeAgentRuns } from './agentRuns';
import { FakeAgentSchedules } from './agentSchedules';
import { FakeArtifacts } from './artifacts';
import { FakeAutomationIntegrations } from './automationIntegrations';
import { FakeAuthService } from './auth';
import { FakeChats } from './chats';
import { FakeChatRunStatuses } from './chatRunStatuses';
import { FakeComposerCatalogs } from './composerCatalogs';
import { FakeConnections } from './connections';
import { FakeDesktopSignIn, FakeEmailVerification } from './desktopSignIn';
import { FakeDocumentEvidence } from './documentEvidence';
import { FakeDictation } from './dictation';
import { FakeDocuments } from './documents';
import { FakeFeedbackReports } from './feedbackReports';
import type { FakeServerArea } from './fakeServerKit';
import { FakeInferenceUsage } from './inferenceUsage';
import { FakeMessageQueues } from './messageQueues';
import { FakeModelSettings } from './modelSettings';
import { FakeOrganizationActivity } from './organizationActivity';
import { FakeOrganizationAdmin } from './organizationAdmin';
import { FakePersonalMemories } from './personalMemories';
import { FakeProjectAgents } from './projectAgents';
import { FakeProjectApps } from './projectApps';
import { FakeProjectAutomations } from './projectAutomations';
import { FakeProjectAccess } from './projectAccess';
import { FakeProjectClones } from './projectClones';
import { FakeProjectMemories } from './projectMemories';
import { FakeProjectSharing } from './projectSharing';
import { FakeProjects } from './projects';
import { FakeSchedules } from './schedules';
import { FakeScriptedAgent } from './scriptedAgent';
import { FakeSearch } from './search';
import { FakeSessionAnnotations } from './sessionAnnotations';
import { FakeSignInMethods } from './signInMethods';
import { FakeUploads } from './uploads';
import { WorkspaceEventHub } from './workspaceEvents';

export const FAKE_SERVER_AREAS = {
  /** The sign-in service: session, password sign-in, users, members and roles, organizations. */
  auth: () => new FakeAuthService(),
  /** Google sign-in through a stand-in provider, the desktop authorize endpoint and the exchange. */
  desktopSignIn: () => new FakeDesktopSignIn(),
  /** E-mail verification codes, their cool-down and limit. */
  emailVerification: () => new FakeEmailVerification(),
  /** The sign-in methods of each user (a password, kept by the sign-in service above, and Google), their proofs and changes, and the verification e-mail. */
  signInMethods: () => new FakeSignInMethods(),
  /** Access mode, sign-up, closed-beta applications and invitations (after the two above, which it uses). */
  access: () => new FakeAccessService(),
  /** Projects and the organization that owns each, with the counts of what the other areas hold in each. */
  projects: () => new FakeProjects(),
  /** Renaming an organization, its default language, invitations, role changes, the members' sign-in methods, the project access export and the public App link policy (after the areas it reads). */
  organizationAdmin: () => new FakeOrganizationAdmin(),
  /** Custom project roles, teams, the project grants and the access details computed from them (after the areas it reads). */
  projectAccess: () => new FakeProjectAccess(),
  /** Each project's sharing: its access list, search, roles, visibility, grants and history (after the areas it reads). */
  projectSharing: () => new FakeProjectSharing(),
  /** Each project's shared memory and the agent's memory proposals. */
  projectMemories: () => new FakeProjectMemories(),
  /** Each organization's audit log, its pages and its CSV export, read by admins and owners. */
  organizationActivity: () => new FakeOrganizationActivity(),
  /** Hourly inference usage: the organization's explorer for admins and owners, and each user's own year. */
  inferenceUsage: () => new FakeInferenceUsage(),
  /** Each project's documents and folders, with uploads, moves, deletes and the refusals the client maps. */
  documents: () => new FakeDocuments(),
  /** Each organization's chats with their messages, pins and projects, and the chat operations. */
  chats: () => new FakeChats(),
  /** The clients of the "workspace-events" invalidation stream. */
  workspaceEvents: () => new WorkspaceEventHub(),
  /** Agent runs: idempotent starts, their statuses and scripted event streams. */
  agentRuns: () => new FakeAgentRuns(),
  /** The chats' run statuses derived from the runs, the seen marks, and the scheduled work needing attention. */
  chatRunStatuses: () => new FakeChatRunStatuses(),
  /** Upload sessions: part targets, part faults, duplicates by content and the "upload-changed" streams (after the agent runs, whose starts it follows). */
  uploads: () => new FakeUploads(),
  /** The cited fragments of uploaded documents, and who asked for them. */
  documentEvidence: () => new FakeDocumentEvidence(),
  /** Each project's Apps with their bindings, its parameter tables and drafts. */
  projectApps: () => new FakeProjectApps(),
  /** Project clones with the phases tests move them through, and each project's assets (after the projects and the invalidation stream, which it uses). */
  projectClones: () => new FakeProjectClones(),
  /** Each project's agents. */
  projectAgents: () => new FakeProjectAgents(),
  /** Each project's automations. */
  projectAutomations: () => new FakeProjectAutomations(),
  /** Each project's automation inputs that can receive sent files, in a chosen answer shape, with a failure switch. */
  automationIntegrations: () => new FakeAutomationIntegrations(),
  /** The schedules agents created from chats, with the writes each received and scripted failures. */
  agentSchedules: () => new FakeAgentSchedules(),
  /** The actions of the schedules on the chats (rename, delete, pause, resume, run now), with scripted failures and held answers (after the chats it reads). */
  schedules: () => new FakeSchedules(),
  /** The scripted agent that plays every run, each chat's agent context, model and effort, and the model catalog. */
  agent: () => new FakeScriptedAgent(),
  /** Each chat's message queue (starts queued behind a working run) and its sources (after the runs, chats and agent it reads). */
  messageQueues: () => new FakeMessageQueues(),
  /** Each user's personalization settings and personal memories. */
  personalMemories: () => new FakePersonalMemories(),
  /** Each organization's model policy: enabled models and the default, changed by admins and owners. */
  modelSettings: () => new FakeModelSettings(),
  /** Feedback reports with their multipart parts, and scripted refusals. */
  feedbackReports: () => new FakeFeedbackReports(),
  /** Whether dictation is offered, the dictation sessions (grant, completion, cancel) and the speech socket's script. */
  dictation: () => new FakeDictation(),
  /** Search over the chats, projects, automations, Apps, parameter tables and documents the other areas hold (and items tests add), paged by kind, with failing and late kinds. */
  search: () => new FakeSearch(),
  /** The chats' artifacts with their HTML and share state, and the public read of a shared one (after the sign-in service, whose members it reads). */
  artifacts: () => new FakeArtifacts(),
  /** The composer menus' catalogues: invocable skills, own and shared prompts, resolved agents, each with a failure switch. */
  composerCatalogs: () => new FakeComposerCatalogs(),
  /** Each organization's connections, with a failure switch. */
  connections: () => new FakeConnections(),
  /** The comment groups each chat's messages carried, with a failure switch. */
  sessionAnnotations: () => new FakeSessionAnnotations(),
} satisfies Record<string, () => FakeServerArea>;

export type FakeServerAreas = { readonly [Name in keyof typeof FAKE_SERVER_AREAS]: ReturnType<(typeof FAKE_SERVER_AREAS)[Name]> };
