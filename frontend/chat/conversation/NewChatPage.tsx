// The page of "/chat/new": an empty conversation with the welcome and the composer, where the
// member writes the first message and may choose a project first. Sending creates the chat and
// hands the message over to the chat's page, which sends it as the first turn.
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { useLocation, useNavigate, useSearchParams } from 'react-router';
import { fieldsOf } from '../../platform/records';
import { useWhenPageShown } from '../../platform/routing';
import { Alert, AlertDescription, Button } from '../../platform/ui';
import { applyComposerPrefill, focusComposerInput, NEW_CHAT_COMPOSER_INPUT_ID, NEW_CHAT_DRAFT_SLOT } from '../composer/composerDrafts';
import { AutonomyLevelControl } from '../composer/AutonomyLevelControl';
import { effortForProvider, resolveEffort } from '../composer/effort';
import { ModelEffortSelector } from '../composer/ModelEffortSelector';
import { composeModePrefill } from '../composer/knownSkillMentions';
import { useAgentModels, useDefaultEffort } from '../composer/useAgentModels';
import { INITIAL_AUTONOMY } from './autonomySettings';
import { ChatRuntimeProvider } from '../runtime/ChatRuntimeProvider';
import type { NewMessage } from '../runtime/agentChatRuntime';
import { ThreadSlotsProvider, type ThreadSlots } from '../runtime/threadSlots';
import { useAgentChatRuntime } from '../runtime/useAgentChatRuntime';
import { ChatThreadRoot } from '../thread/ChatThreadRoot';
import { useUploadScope } from '../uploads/uploadHooks';
import { titleFromFirstMessage } from '../sessions/titleFromFirstMessage';
import { chatSessionPage } from '../sessions/chatSessionPageOnDemand';
import { useChatWorkspaceHosts } from '../sessions/chatWorkspaceHosts';
import { NEW_CHAT_TEXTS, NEW_CHAT_UPLOAD_SLOT } from '../sessions/newChatStart';
import { NewChatWelcome } from '../sessions/NewChatWelcome';
import { useNewChatStart } from './useNewChatStart';
import { chatMentionControl } from './chatMentionControl';
import { useChatPromptContext } from './chatPromptContext';

export const NEW_CHAT_COMPOSER_SUBMIT_ID = 'new-chat-composer-submit';

const NO_MESSAGES = [] as const;

/** The query's project, followed whenever the query value or the history entry changes. */
function useChosenProject(queryProject: string | null, entryKey: string) {
  const [chosen, setChosen] = useState<{ id: string | null; name?: string }>({ id: queryProject });
  const [followed, setFollowed] = useState({ queryProject, entryKey });
  if (followed.queryProject !== queryProject || followed.entryKey !== entryKey) {
    setFollowed({ queryProject, entryKey });
    setChosen({ id: queryProject });
  }
  return [chosen, setChosen] as const;
}

export function NewChatPage() {
  const location = useLocation();
  const navigate = useNavigate();
  const [params] = useSearchParams();
  const { NewChatBand, ProjectPicker } = useChatWorkspaceHosts();
  const composeMode = params.get('compose');
  const prompt = params.get('prompt');
  const [project, setProject] = useChosenProject(params.get('project'), location.key);

  const catalog = useAgentModels();
  const defaultEffort = useDefaultEffort();
  const models = catalog !== null && catalog !== 'error' ? catalog : null;
  // The member's choices for the chat to be created; until one is made, the catalog's default
  // model, the member's default effort and the initial permission level.
  const [chosenModel, setChosenModel] = useState<string | null>(null);
  const [chosenEffort, setChosenEffort] = useState<string | null>(null);
  const [autonomy, setAutonomy] = useState(INITIAL_AUTONOMY);
  const modelId = chosenModel ?? (models ? models.defaultModelId || null : null);
  const effort = resolveEffort(chosenEffort, defaultEffort);
  const provider = models?.models.find((model) => model.id === modelId)?.provider;

  const start = useNewChatStart({
    projectId: project.id,
    projectName: project.name,
    filterText: params.get('reconciliationFilter'),
    modelId,
    effort,
    turnEffort: effortForProvider(effort, provider),
    autonomy,
    // Read only after a send, when the runtime below exists.
    isComposerEmpty: () => {
      const draft = runtime.composer.getState();
      return draft.text === '' && draft.attachments.length === 0;
    },
    composerText: () => runtime.composer.getState().text,
    composerFiles: () => runtime.composer.getState().attachments.map((attachment) => attachment.file),
  });

  const shownMessage = start.pendingMessage ?? start.failedMessage;
  const uploadScope = useUploadScope({ projectId: project.id, draftSlot: NEW_CHAT_UPLOAD_SLOT });
  const runtime = useAgentChatRuntime({
    messages: shownMessage ? [shownMessage] : NO_MESSAGES,
    isRunning: start.sending,
    onNew: (message: NewMessage) =>
      start.send(
        message.text,
        message.attachments.map((attachment) => attachment.file),
      ),
    onCancel: start.cancel,
    enableAttachments: true,
    uploadScope,
  });

  // The pre-fill of a compose mode or prompt goes into the draft once per pair of values.
  useLayoutEffect(() => {
    const text = composeModePrefill(composeMode) ?? (prompt?.trim() || null);
    if (text === null) return;
    if (applyComposerPrefill(NEW_CHAT_DRAFT_SLOT, JSON.stringify([composeMode, prompt]), text)) runtime.composer.setText(text);
  }, [composeMode, prompt, runtime]);

  // The page may render covered by the loading screen: the composer takes the focus once it shows
  // (without rendering the page again).
  useWhenPageShown(() => focusComposerInput(NEW_CHAT_COMPOSER_INPUT_ID));
  // The chat's page, where the first message goes, loads while the member writes it.
  useEffect(() => chatSessionPage.preloadAtFirstInput(), []);

  // A prompt the link asks to send goes once, as soon as a model is chosen. The history entry
  // forgets the request, so a reload of the page does not send it again.
  const autoSend = fieldsOf(location.state).autoSendPrompt === true;
  const autoSent = useRef(false);
  useEffect(() => {
    if (!autoSend || autoSent.current || !models || modelId === null || !prompt?.trim()) return;
    autoSent.current = true;
    const rest: Record<string, unknown> = { ...fieldsOf(location.state) };
    delete rest.autoSendPrompt;
    void navigate({ pathname: location.pathname, search: location.search, hash: location.hash }, { replace: true, state: rest });
    runtime.composer.setText(prompt.trim());
    void runtime.composer.send();
  }, [autoSend, models, modelId, prompt, runtime, location, navigate]);

  // The message the composer took back, still as it was, goes from the composer (which takes it
  // back again on failure); otherwise the failed message goes as it was, leaving the composer's
  // text alone.
  const retry = () => {
    const last = start.lastSent();
    if (start.failedMessage === null && last !== null && runtime.composer.getState().text === last.text) void runtime.composer.send();
    else void start.retry();
  };

  const composerRef = useRef<HTMLElement>(null);
  const promptContext = useChatPromptContext(project.id !== null ? { id: project.id, name: project.name } : null);
  const pending = start.pendingMessage;
  const projectControl = useMemo(
    () =>
      pending ? null : (
        <ProjectPicker
          projectId={project.id}
          appearance="docked"
          onChange={(id, name) => setProject(id === null ? { id } : { id, ...(name !== undefined ? { name } : {}) })}
          onNameKnown={(id, name) => setProject((chosen) => (chosen.id === id ? { id, name } : chosen))}
        />
      ),
    [pending, project.id, ProjectPicker, setProject],
  );
  const welcome = useMemo(() => <NewChatWelcome composeMode={composeMode} />, [composeMode]);
  const bannerText = start.error ?? (start.failedMessage !== null ? NEW_CHAT_TEXTS.notSent : null);
  const errorBanner = bannerText !== null ? (
    <Alert variant="destructive" data-testid="project-creation-error-alert" className="flex items-center justify-between gap-3">
      <AlertDescription>{bannerText}</AlertDescription>
      {start.error === NEW_CHAT_TEXTS.startFailed || start.failedMessage !== null ? (
        <Button type="button" size="sm" variant="destructive" data-testid="project-creation-retry-button" onClick={retry}>
          {NEW_CHAT_TEXTS.retry}
        </Button>
      ) : null}
    </Alert>
  ) : null;

  const slots: ThreadSlots = {
    composerRef,
    composerInputTestId: NEW_CHAT_COMPOSER_INPUT_ID,
    composerSubmitTestId: NEW_CHAT_COMPOSER_SUBMIT_ID,
    composerPlaceholder: NEW_CHAT_TEXTS.placeholder,
    slashCommands: 'new-chat',
    mentionControl: chatMentionControl(project.id ?? null),
    promptContext,
    enableAttachments: true,
    uploadScope,
    contextBudget: { modelId, ...(project.id ? { projectId: project.id } : {}) },
    executionControl: (
      <AutonomyLevelControl settings={autonomy} locked={start.sending} onChange={(level, budget) => setAutonomy((current) => ({ ...current, level, budget }))} />
    ),
    modelControl: (
      <ModelEffortSelector
        catalog={catalog}
        value={modelId}
        effort={effort}
        locked={start.sending}
        onChange={setChosenModel}
        onEffortChange={setChosenEffort}
      />
    ),
    projectControl,
    welcome,
    errorBanner,
  };

  return (
    <div data-testid="new-chat-page" className="flex h-full min-h-0 w-full flex-col">
      <NewChatBand title={titleFromFirstMessage(pending?.content) ?? ''} isHeaderVisible={pending !== null}>
        <ChatRuntimeProvider runtime={runtime}>
          <ThreadSlotsProvider slots={slots}>
            <ChatThreadRoot projectId={project.id} />
          </ThreadSlotsProvider>
        </ChatRuntimeProvider>
      </NewChatBand>
    </div>
  );
}
