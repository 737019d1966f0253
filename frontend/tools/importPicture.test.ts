// @vitest-environment node
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { fileImports, siblingFolderCircles, upwardImports } from './importPicture';
import { SUBSYSTEMS } from './layerRules.js';

const frontendDir = join(dirname(fileURLToPath(import.meta.url)), '..');
const imports = fileImports(frontendDir);

describe('the import picture', () => {
  it('has no arrow up: the platform imports no subsystem, and nothing below the app imports it', () => {
    expect(upwardImports(imports, SUBSYSTEMS)).toEqual([]);
  });

  it('has no sibling folders that import each other in a circle', () => {
    expect(siblingFolderCircles(imports)).toEqual([]);
  });

  it('sees a circle of two siblings and an arrow up', () => {
    const made = [
      { from: 'chat/messages/chatMessage.ts', to: 'chat/turns/liveTurn.ts' },
      { from: 'chat/turns/liveTurn.ts', to: 'chat/messages/chatMessage.ts' },
      { from: 'chat/index.ts', to: 'chat/turns/liveTurn.ts' },
      { from: 'platform/routing/routeTable.tsx', to: 'identity/index.ts' },
    ];
    expect(siblingFolderCircles(made)).toEqual([['chat/messages', 'chat/turns']]);
    expect(upwardImports(made, SUBSYSTEMS)).toEqual(['platform/routing/routeTable.tsx → identity/index.ts']);
  });
});
