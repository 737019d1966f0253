import type { sidebar as english } from '../en/sidebar';
import type { Translation } from '../translation';

export const sidebar: Translation<typeof english> = {
  chrome: {
    openSidebar: 'Abrir a barra lateral',
    closeSidebar: 'Fechar a barra lateral',
    search: 'Pesquisar',
    back: 'Voltar',
    forward: 'Avançar',
  },
  resize: {
    label: 'Redimensionar a barra lateral',
    openOrDrag: 'clique duas vezes para abrir ou arraste para redimensionar',
    drag: 'arraste para redimensionar',
  },
  agentRun: {
    awaitingDecision: 'Ação necessária',
    awaitingDecisionDescription: 'O agente aguarda sua resposta ou aprovação.',
    working: 'O agente está trabalhando',
    unseenResult: 'Novo resultado do agente',
  },
  scheduled: '{count, plural, one {# tarefa agendada associada} other {# tarefas agendadas associadas}}',
  changeProject: {
    trigger: 'Mudar projeto',
    search: 'Pesquisar projetos',
    loading: 'Carregando projetos',
    error: 'Não foi possível carregar os projetos.',
    noMatches: 'Nenhum projeto corresponde.',
    none: 'Nenhum projeto disponível.',
    current: 'Esta sessão já pertence a este projeto.',
  },
  hints: {
    waitForChange: 'Aguarde a mudança de projeto terminar.',
    noProject: 'Esta sessão não pertence a um projeto.',
  },
  sessionRow: {
    noProject: 'Sem projeto',
    options: 'Opções de {name}',
    pin: 'Fixar',
    unpin: 'Desafixar',
    updatingPin: 'Atualizando fixação',
    updatingPinBusy: 'Atualizando fixação…',
    rename: 'Renomear',
    removeFromProject: 'Remover do projeto',
    delete: 'Excluir',
  },
  noProject: 'Sem projeto',
  actions: {
    pin: 'Fixar',
    unpin: 'Desafixar',
    rename: 'Renomear',
    delete: 'Excluir',
    editDetails: 'Editar detalhes',
    removeFromProject: 'Remover do projeto',
    dragToReorder: 'Arraste ou use as setas para cima e para baixo para reordenar',
    optionsFor: 'Opções de {name}',
  },
  pinning: {
    updating: 'Atualizando fixação',
    updatingEllipsis: 'Atualizando fixação…',
  },
  appMenu: {
    actionsFor: 'Ações de {name}',
    pinsLoadError: 'Não foi possível carregar os apps fixados. Volte a focar a janela para tentar de novo.',
    loadingPins: 'Carregando apps fixados',
    pinFailed: 'Não foi possível atualizar a fixação do app. Tente novamente.',
    renamed: 'App renomeado',
  },
  automationToasts: {
    detailsUpdated: 'Detalhes da automação atualizados',
    unavailable: 'A automação selecionada não está mais disponível.',
    pinned: 'Automação fixada',
    unpinned: 'Automação desafixada',
    notPinned: 'A automação não foi fixada',
    notUnpinned: 'A automação não foi desafixada',
    tryAgain: 'Tente novamente.',
  },
};
