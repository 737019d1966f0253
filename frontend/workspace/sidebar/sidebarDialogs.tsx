// The dialogs the sidebar's rows open (renaming or deleting a session, an automation's details),
// loaded when one first opens, with what each runs on confirmation.
import { DeleteSessionDialog, RenameSessionDialog } from '../../chat';
import { useWorkspaceParts } from '../surfaces/workspaceParts';
import { useSidebarDialogOperations } from './sidebarOperations';
import type { SidebarRequests } from './sidebarRequests';

export function SidebarDialogs({ requests }: { requests: SidebarRequests }) {
  const { AutomationDetailsDialog } = useWorkspaceParts().sidebar;
  const { renameSession, deleteSession, saveAutomationDetails } = useSidebarDialogOperations(requests);
  const { renameTarget, deleteTarget, detailsTarget } = requests;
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
      {detailsTarget ? (
        <AutomationDetailsDialog
          automation={detailsTarget}
          onClose={() => requests.setDetailsTarget(null)}
          onSave={saveAutomationDetails}
          testIdPrefix="sidebar-automation-edit"
        />
      ) : null}
    </>
  );
}
