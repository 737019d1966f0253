// The Apps' sharing panel is the "Share" tab of a chat artifact's share dialog.
import type { ChatSlotEntry } from '../../chat/contracts';
import { AppShareDialogOnDemand } from './appShareDialogOnDemand';

export const artifactShareChatSlot: ChatSlotEntry = { place: 'artifact-share', View: AppShareDialogOnDemand };
