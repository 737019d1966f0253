export * from './FakeWorkspaceServer';
export { mswHandlers } from './mswHandlers';
