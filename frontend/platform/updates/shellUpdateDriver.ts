// The update driver over the shell's update and process plug-ins.
import { processRestart, resourcesClose, updaterCheck, updaterDownloadAndInstall, UPDATE_CHECK_TIMEOUT_MS } from '../desktop/shellCommands';
import type { UpdateDriver, UpdateHandle } from './DesktopUpdater';

export function createShellUpdateDriver(): UpdateDriver {
  return {
    async check(): Promise<UpdateHandle | null> {
      const found = await updaterCheck(UPDATE_CHECK_TIMEOUT_MS);
      if (!found) return null;
      const { rid } = found;
      return {
        version: found.version,
        currentVersion: found.currentVersion,
        date: found.date,
        body: found.body,
        rawJson: found.rawJson,
        downloadAndInstall: (onEvent) => updaterDownloadAndInstall(rid, onEvent),
        close: () => resourcesClose(rid),
      };
    },
    relaunch: () => processRestart(),
  };
}
