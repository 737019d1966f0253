// The views of the later subsystems that the chat shows in its places, each entry written by its
// owner. Among the entries of one place the first that claims a message shows it.
import { chatScheduleChatSlot, sessionsProjectFilterChatSlot } from '../agents';
import { artifactShareChatSlot, reconciliationFilterChatSlot } from '../apps';
import { mapQuestionChatSlot } from '../automations';
import type { ChatSlotEntry } from '../chat/contracts';

export const CHAT_SLOTS: readonly ChatSlotEntry[] = [
  reconciliationFilterChatSlot,
  mapQuestionChatSlot,
  chatScheduleChatSlot,
  sessionsProjectFilterChatSlot,
  artifactShareChatSlot,
];
