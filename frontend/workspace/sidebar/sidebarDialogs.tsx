// The dialogs the sidebar's rows open (renaming or deleting a session, a pinned kind's own dialog),
// loaded when one first opens, with what each runs on confirmation.
import { DeleteSessionDialog, RenameSessionDialog } from '../../chat';
import { usePinSources } from './pinSources';
import { useSidebarDialogOperations } from './sidebarOperations';
import type { SidebarRequests } from './sidebarRequests';

export function SidebarDialogs({ requests }: { requests: SidebarRequests }) {
  const { pins } = usePinSources();
  const { renameSession, deleteSession } = useSidebarDialogOperations(requests);
  const { renameTarget, deleteTarget, dialogTarget } = requests;
  const KindDialog = dialogTarget === null ? undefined : pins.find((source) => source.kind === dialogTarget.kind)?.Dialog;
  return (
    <>
      {renameTarget ? (
        <RenameSessionDialog
          session={{ id: renameTarget.id, title: renameTarget.title ?? '' }}
          onClose={() => requests.setRenameTarget(null)}
          onRename={renameSession}
          testIdPrefix="sidebar-session-rename"
        />
      ) : null}
      {deleteTarget ? (
        <DeleteSessionDialog session={{ id: deleteTarget.id, title: deleteTarget.title ?? '' }} onClose={() => requests.setDeleteTarget(null)} onDelete={deleteSession} />
      ) : null}
      {dialogTarget && KindDialog ? <KindDialog target={dialogTarget} onClose={() => requests.setDialogTarget(null)} /> : null}
    </>
  );
}
