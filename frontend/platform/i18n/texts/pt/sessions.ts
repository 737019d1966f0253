import type { sessions as english } from '../en/sessions';
import type { Translation } from '../translation';

export const sessions: Translation<typeof english> = {
  title: 'Sessões',
  subtitle: 'Encontre e continue suas conversas.',
  search: 'Pesquisar sessões',
  select: 'Selecionar',
  selectAll: 'Selecionar todas',
  deselectAll: 'Desmarcar todas',
  newSession: 'Nova sessão',
  delete: 'Excluir',
  deleting: 'Excluindo…',
  exitSelection: 'Sair da seleção',
  exitSelectionLabel: 'Sair da seleção de sessões',
  selectSession: 'Selecionar {title}',
  hints: {
    waitForDeletion: 'Aguarde a exclusão terminar.',
    nothingToSelect: 'Não há sessões para selecionar.',
    selectToDelete: 'Selecione uma ou mais sessões para excluir.',
    stillLoading: 'As sessões ainda estão carregando.',
  },
  loadFailed: 'Não foi possível carregar as sessões.',
  tryAgain: 'Tentar novamente',
  noMatches: 'Nenhuma sessão corresponde à sua pesquisa.',
  listLabel: 'Sessões',
  loading: 'Carregando sessões',
  empty: {
    title: 'Ainda não há sessões',
    text: 'Inicie uma conversa, conecte um app ou trabalhe com um agente. Ela aparecerá aqui.',
  },
  toasts: {
    renamed: 'Sessão renomeada',
    deleted: 'Sessão excluída',
    deletedMany: '{count, plural, =1 {Sessão excluída} other {# sessões excluídas}}',
    moved: 'Sessão movida para {name}',
    moveFailed: 'Não foi possível mudar o projeto',
    removed: 'Sessão removida do projeto',
    removeFailed: 'Não foi possível remover a sessão do projeto',
  },
};
