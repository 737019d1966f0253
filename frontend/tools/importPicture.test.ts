// @vitest-environment node
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { existsSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { fileCircles, fileImports, orderBreaches, siblingFolderCircles, unusedEntryPointNames, upwardImports } from './importPicture';
import { platformAreas, SUBSYSTEMS } from './layerRules.js';

const frontendDir = join(dirname(fileURLToPath(import.meta.url)), '..');
const fixtureDir = join(frontendDir, 'tools', 'layerFixtures');
const imports = fileImports(frontendDir);
// The entry points: one per area of the platform, and each subsystem's index.ts and contracts.ts.
const ENTRY_POINTS = [
  ...platformAreas(frontendDir).map((area) => `platform/${area}/index.ts`),
  ...SUBSYSTEMS.flatMap((subsystem) => [`${subsystem}/index.ts`, `${subsystem}/contracts.ts`]),
].filter((entry) => existsSync(join(frontendDir, entry)));

describe('the import picture', () => {
  it('has no arrow up: the platform imports no subsystem, and nothing below the app imports it', () => {
    expect(upwardImports(imports, SUBSYSTEMS)).toEqual([]);
  });

  it('has no files that import each other in a circle, tests, test world, development pages and tools included', () => {
    expect(fileCircles(fileImports(frontendDir, 'all'))).toEqual([]);
  });

  it('has no sibling folders that import each other in a circle, the subsystems\' folders included', () => {
    expect(siblingFolderCircles(imports)).toEqual([]);
  });

  it('has the subsystems in one order: no arrow against it but to a contracts.ts', () => {
    expect(orderBreaches(imports, SUBSYSTEMS)).toEqual([]);
  });

  it('has entry points that list only what is used outside their folder', () => {
    expect(unusedEntryPointNames(frontendDir, ENTRY_POINTS)).toEqual([]);
  });

  it('sees the name an entry point exports that nothing outside its folder imports', () => {
    expect(unusedEntryPointNames(fixtureDir, ['platform/api/index.ts'])).toEqual(['platform/api/index.ts: apiOrigin']);
  });

  it('sees a circle of two siblings, an arrow up and arrows against the order', () => {
    const made = [
      { from: 'chat/messages/chatMessage.ts', to: 'chat/turns/liveTurn.ts' },
      { from: 'chat/turns/liveTurn.ts', to: 'chat/messages/chatMessage.ts' },
      { from: 'chat/index.ts', to: 'chat/turns/liveTurn.ts' },
      { from: 'platform/routing/routeTable.tsx', to: 'identity/index.ts' },
      // The chat may use the workspace's contracts while the workspace uses the chat's index.
      { from: 'chat/thread/planDocument.ts', to: 'workspace/contracts.ts' },
      { from: 'workspace/surfaces/ProjectWorkspace.tsx', to: 'chat/index.ts' },
      // Not so an index: that closes a circle of the top folders and goes against the order.
      { from: 'apps/surfaces/appSurfaceKinds.ts', to: 'agents/index.ts' },
      { from: 'agents/surfaces/agentSurfaceKind.ts', to: 'apps/index.ts' },
    ];
    expect(siblingFolderCircles(made)).toEqual([['chat/messages', 'chat/turns'], ['agents', 'apps']]);
    expect(upwardImports(made, SUBSYSTEMS)).toEqual(['platform/routing/routeTable.tsx → identity/index.ts']);
    expect(orderBreaches(made, SUBSYSTEMS)).toEqual(['agents/surfaces/agentSurfaceKind.ts → apps/index.ts']);
  });

  it('sees the circle of two files that import each other only for types, and a file that imports itself', () => {
    expect(fileCircles(fileImports(fixtureDir, 'all'))).toEqual([['workspace/circleA.ts', 'workspace/circleB.ts']]);
    expect(fileCircles([{ from: 'chat/a.ts', to: 'chat/a.ts' }, { from: 'chat/a.ts', to: 'chat/b.ts' }])).toEqual([['chat/a.ts']]);
  });
});
