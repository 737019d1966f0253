// The world in which the start-up benchmark shows the real web client's sign-in page: the fake
// workspace server over TLS behind a local proxy, as the desktop tests use it (no one is signed
// in). Prints one line of JSON with the shell's environment for it, then serves until its standard
// input closes. Run from frontend/: npx jiti ../bench/client_world.ts
import { startDesktopWorld } from '../frontend/e2e/desktop/support/desktopWorld';

async function main(): Promise<void> {
  const world = await startDesktopWorld();
  process.stdout.write(JSON.stringify(world.shellEnvironment) + '\n');
  process.stdin.resume();
  process.stdin.on('end', () => {
    void world.close().then(() => process.exit(0));
  });
}

void main();
