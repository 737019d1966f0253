// A project chat's turn while the agent's task waits for the user: the message shows at once, and
// the task receives the text after that.
import { act, renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { ConversationTestWrapper } from './conversationTestWrapper';
import { useChatConversation } from './useChatConversation';

const world = setUpPageWorld();

const wrapper = ConversationTestWrapper;

describe('a project chat whose task waits for the user', () => {
  it('shows the message before the task receives its text', async () => {
    const { organizations } = signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
    const organizationId = organizations[0]?.id ?? '';
    const project = world.server.projects.add({ organizationId, name: 'Close' });
    const chat = world.server.chats.add({ id: crypto.randomUUID(), organizationId, projectId: project.id, title: 'Ledger' });
    world.server.agent.tasks.set(chat.id, { id: 'task-1', status: 'waiting_user', currentStep: { id: 'step-1' }, actions: [], stateVersion: 1 });
    const view = renderHook(
      () => useChatConversation({ kind: 'project', chatId: chat.id, projectId: project.id, chat: { id: chat.id, projectId: project.id } }),
      { wrapper },
    );
    await waitFor(() => expect(view.result.current.agentTask?.status).toBe('waiting_user'));
    const command = world.server.holdNext('POST', '/chats/:chatId/agent-tasks/:taskId/commands');
    let turn!: Promise<void>;
    act(() => {
      turn = view.result.current.submitTurn('Use the March bank statement.');
    });
    await command.arrived;
    expect(view.result.current.liveTurn?.userText).toBe('Use the March bank statement.');
    command.release();
    await waitFor(() => expect(world.server.agent.taskCommands).toHaveLength(1));
    expect(world.server.agent.taskCommands[0]?.body).toMatchObject({ command: 'provide_input', payload: { response: 'Use the March bank statement.' } });
    view.unmount();
    await turn.catch(() => undefined);
  });
});
