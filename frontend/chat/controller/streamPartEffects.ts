// What certain stream parts do to the rest of the workspace: context events for the context meter,
// tools that change projects, Apps, documents, assets or skills, and client actions of the agent.
import { notifyAppDeclarationChanged } from '../../apps/contracts';
import { refreshSkillsStore } from '../../agents/contracts';
import { invalidateProjectAutomations, invalidateProjectDocuments } from '../../platform/cache';
import { notifyProjectAssetsChanged } from '../../platform/events';
import { notifyProjectsChanged } from '../../workspace/contracts';
import { broadcastContextEvent } from '../composer/contextBudget';
import type { ClientAction, StreamPart } from '../runs/streamParts';
import { notifyArtifactSaved } from '../sources/sessionSourcesEvents';
import { projectIdForChat } from '../uploads';
import { notifyChatsChanged } from '../sessions/chatOperations';

export interface StreamPartEffectOptions {
  projectId: string | null;
  onClientAction: (action: ClientAction) => void;
  onProgress: (part: StreamPart) => void;
}

function applyToolEffects(chatId: string, toolName: string, projectId: string | null): void {
  switch (toolName) {
    case 'create_project':
      notifyProjectsChanged();
      return;
    case 'diff_app':
    case 'publish_app':
    case 'discard_app_draft':
      notifyAppDeclarationChanged();
      return;
    case 'set_file_destination':
    case 'promote_source_to_document': {
      const project = projectId ?? projectIdForChat(chatId);
      if (project) invalidateProjectDocuments(project);
      return;
    }
    case 'save_project_asset': {
      const project = projectId ?? projectIdForChat(chatId);
      if (project) notifyProjectAssetsChanged(project);
      return;
    }
    case 'propose_user_skill':
      refreshSkillsStore();
      return;
    default:
      return;
  }
}

function applyClientAction(action: ClientAction, onClientAction: (action: ClientAction) => void): void {
  switch (action.type) {
    case 'bind_chat_to_project':
      notifyProjectsChanged();
      notifyChatsChanged();
      break;
    case 'automation_workspace_updated':
      invalidateProjectAutomations(action.projectId);
      break;
    case 'show_artifact':
      notifyArtifactSaved(action);
      return;
    default:
      break;
  }
  onClientAction(action);
}

/** Applies the part's effects on the workspace, then hands it to onProgress. */
export function applyStreamPartEffects(chatId: string, part: StreamPart, options: StreamPartEffectOptions): void {
  if (part.type.startsWith('context-')) broadcastContextEvent(chatId, part);
  if (part.type === 'tool-completed') applyToolEffects(chatId, part.toolName, options.projectId);
  if (part.type === 'client-action') applyClientAction(part.action, options.onClientAction);
  options.onProgress(part);
}
